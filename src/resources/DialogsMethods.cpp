// The two dialogs of the Methods menu.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"
#include "resources/ids/DialogButtons.h"
#include "resources/ids/MethodNameIds.h"

namespace galvo {

using namespace dlg;

namespace {
// A method name fills a 21-byte field.
constexpr int kNameLimit = 20;
}  // namespace

std::vector<TDialogTemplate> MethodDialogs() {
  return {
      {"METHOD_INSERT",
       "Insert method",
       136,
       62,
       {
           Text("Name of the method:", 8, 8, 120),
           Edit(method_name_ids::kField, 8, 20, 120, kNameLimit),
           DefaultButton(dialog_ids::kOk, "&OK", 8, 40, 54),
           Button(dialog_ids::kCancel, "&Cancel", 74, 40, 54),
       }},
      {"METHOD_DELETE",
       "Delete method",
       136,
       60,
       {
           Text("Number of the", 8, 8, 60),
           Text("method deleted", 8, 18, 60),
           Edit(method_name_ids::kField, 72, 11, 56, kNameLimit),
           DefaultButton(dialog_ids::kOk, "&OK", 8, 38, 54),
           Button(dialog_ids::kCancel, "&Cancel", 74, 38, 54),
       }},
  };
}

}  // namespace galvo
