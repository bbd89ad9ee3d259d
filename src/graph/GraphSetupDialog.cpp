#include "graph/GraphSetupDialog.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "config/SettingsRecord.h"
#include "core/NumberText.h"
#include "core/Rounding.h"
#include "graph/GraphStyle.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/GraphSetupIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

using namespace graph_setup_ids;
// The preview waits until the dialog has shown itself once.
constexpr int kPreviewTimer = kGraphSetupPreviewTimer;
constexpr int kPreviewDelayMs = kGraphSetupPreviewDelayMs;
constexpr std::size_t kPartitionTextLength = 20;
constexpr std::int32_t kMinPartition = 2;
constexpr std::int32_t kMaxPartition = 255;

struct TMarkTypeButton {
  int id;
  std::uint16_t code;
};
constexpr std::array<TMarkTypeButton, 4> kMarkTypeButtons{{
    {kMarkNone, 5},
    {kMarkDots, 2},
    {kMarkDashLine, 1},
    {kMarkSolidLine, 0},
}};

class TGraphSetupDialog final : public DialogHandler {
 public:
  explicit TGraphSetupDialog(const TGraphSetup& setup) : setup_(setup) {}

  void OnInit(DialogHost& host) override {
    host.SetText(kPartitionField, std::to_string(setup_.axisPartition));
    // A code of no button (a damaged file) checks none.
    for (const auto& b : kMarkTypeButtons) host.SetCheck(b.id, b.code == setup_.markType);
    host.SetTimer(kPreviewTimer, kPreviewDelayMs);
  }

  void OnTimer(DialogHost& host, int id) override {
    if (id != kPreviewTimer) return;
    host.KillTimer(kPreviewTimer);
    DrawPreview(host);
  }

  void OnCommand(DialogHost& host, int id) override {
    for (const auto& b : kMarkTypeButtons) {
      if (b.id == id) {
        for (const auto& other : kMarkTypeButtons) host.SetCheck(other.id, other.id == id);
        setup_.markType = b.code;
        DrawPreview(host);
        return;
      }
    }
    switch (id) {
      case kLineButton: return ChooseColour(host, setup_.line);
      case kMarkButton: return ChooseColour(host, setup_.mark);
      case kBackgroundButton: return ChooseColour(host, setup_.background);
      case dialog_ids::kOk: return Confirm(host);
      default: DialogHandler::OnCommand(host, id);
    }
  }

  const TGraphSetup& setup() const { return setup_; }

 private:
  void DrawPreview(DialogHost& host) {
    const std::unique_ptr<Surface> surface = host.ClientSurface();
    DrawGraphSetupPreview(*surface, setup_);
  }

  void ChooseColour(DialogHost& host, TColour& colour) {
    TColourRequest request{colour, setup_.customColours};
    const std::optional<TColour> chosen = host.Common().ChooseColour(request);
    // The chooser may change its custom colours, confirmed or not.
    setup_.customColours = request.custom;
    if (chosen) colour = *chosen;
    DrawPreview(host);
  }

  void Confirm(DialogHost& host) {
    // Text that is no number counts as 0, and so is refused.
    const std::string text = host.GetText(kPartitionField).substr(0, kPartitionTextLength);
    const std::int32_t parts = ParseInteger(text).value_or(0);
    if (parts < kMinPartition || parts > kMaxPartition) {
      host.MessageBox("Invalid value of parts", mb::kOkExclamation, "Graph setup");
      return;
    }
    setup_.axisPartition = static_cast<std::uint16_t>(parts);
    host.End(dialog_ids::kOk);
  }

  TGraphSetup setup_;
};

TGraphSetup SetupOf(const TSettingsRecord& s) {
  return {s.markType.Get(), s.axisPartition.Get(), s.lineColour, s.markColour, s.backgroundColour, s.customColours};
}

void StoreSetup(const TGraphSetup& setup, TSettingsRecord& s) {
  s.markType.Set(setup.markType);
  s.axisPartition.Set(setup.axisPartition);
  s.lineColour = setup.line;
  s.markColour = setup.mark;
  s.backgroundColour = setup.background;
  s.customColours = setup.customColours;
}

}  // namespace

void DrawGraphSetupPreview(Surface& surface, const TGraphSetup& setup) {
  const TBrush background{false, setup.background};
  const TPen linePen{PenStyle::Solid, 1, setup.line};
  const TPen markPen{MarkTypePenStyle(setup.markType), 1, setup.mark};

  // The gaps of dotted and dashed marks show the background.
  const TColour previousBackground = surface.SetBackgroundColour(setup.background);
  const TBrush previousBrush = surface.SelectBrush(background);
  const TPen previousPen = surface.SelectPen(TPen{});  // the context's own: black, solid
  surface.Rectangle({136, 38, 234, 128});

  surface.SelectPen(markPen);
  for (int y : {61, 83, 105}) {
    surface.MoveTo(137, y);
    surface.LineTo(233, y);
  }
  for (int x : {161, 185, 209}) {
    surface.MoveTo(x, 39);
    surface.LineTo(x, 127);
  }

  surface.SelectPen(linePen);
  surface.MoveTo(137, 83);
  for (int i = 0; i <= 96; ++i) {
    const Extended y = 30.0L * std::sin(static_cast<Extended>(i) / 15.0L);
    surface.LineTo(137 + i, 83 - static_cast<int>(RoundHalfEven(y)));
  }

  surface.SelectPen(previousPen);
  surface.SelectBrush(previousBrush);
  surface.SetBackgroundColour(previousBackground);
}

void EditGraphSetup(TShell& shell, TSettingsRecord& settings, TPen& curvePen) {
  if (const TDialogTemplate* t = FindDialogTemplate("GRAPH_SETUP")) {
    TGraphSetupDialog dialog(SetupOf(settings));
    if (shell.Host().RunModal(*t, dialog) == dialog_ids::kOk) StoreSetup(dialog.setup(), settings);
  }
  curvePen = GraphStyleOf(settings).CurvePen();
  shell.RepaintNow();
}

}  // namespace galvo
