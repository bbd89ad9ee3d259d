// The two axis range dialogs and the graph setup dialog.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/AxisIds.h"
#include "resources/ids/DialogButtons.h"
#include "resources/ids/GraphSetupIds.h"

namespace galvo {

using namespace dlg;

namespace {

// An axis range text fills a 21-byte record field.
constexpr int kRangeLimit = 20;

TDialogTemplate AxisDialog(std::string_view name, std::string_view caption, std::string_view quantity,
                           int quantityWidth, std::string_view units) {
  return {name,
          caption,
          174,
          58,
          {
              Text(quantity, 8, 8, quantityWidth),
              Text(units, 10 + quantityWidth, 8, 56),
              Text("min", 8, 24, 18),
              Edit(axis_ids::kMinimum, 28, 22, 80, kRangeLimit),
              Text("max", 8, 40, 18),
              Edit(axis_ids::kMaximum, 28, 38, 80, kRangeLimit),
              DefaultButton(dialog_ids::kOk, "&OK", 116, 6, 50),
              Button(dialog_ids::kCancel, "&Cancel", 116, 24, 50),
          }};
}

// The "Colors" box keeps its right part free: the dialog draws its preview
// there, at client pixels (136, 38) to (234, 128), dialog units about
// (91, 23) to (156, 79).
TDialogTemplate GraphSetup() {
  return {"GRAPH_SETUP",
          "Graph setup",
          262,
          128,
          {
              Group("Colors", 6, 6, 160, 80, graph_setup_ids::kColoursGroup),
              Button(graph_setup_ids::kLineButton, "&Line", 14, 24, 68),
              Button(graph_setup_ids::kMarkButton, "&Mark", 14, 44, 68),
              Button(graph_setup_ids::kBackgroundButton, "&Background", 14, 64, 68),
              Group("Mark type", 174, 6, 82, 66, graph_setup_ids::kMarkTypeGroup),
              Radio(graph_setup_ids::kMarkNone, "none", 182, 18, 66, 10),
              Radio(graph_setup_ids::kMarkDots, "dots", 182, 30, 66, 10),
              Radio(graph_setup_ids::kMarkDashLine, "dash line", 182, 42, 66, 10),
              Radio(graph_setup_ids::kMarkSolidLine, "solid line", 182, 54, 66, 10),
              Text("Axis partition", 174, 78, 82),
              Edit(graph_setup_ids::kPartitionField, 174, 88, 40, kRangeLimit),
              DefaultButton(dialog_ids::kOk, "&OK", 142, 108, 54),
              Button(dialog_ids::kCancel, "&Cancel", 202, 108, 54),
          }};
}

}  // namespace

std::vector<TDialogTemplate> GraphDialogs() {
  return {
      AxisDialog("TIME_AXIS", "Time axis", "Time", 20, "[ms,s,min,h]"),
      AxisDialog("POTENTIAL_AXIS", "Potential axis", "Potential", 36, "[uV,mV,V]"),
      GraphSetup(),
  };
}

}  // namespace galvo
