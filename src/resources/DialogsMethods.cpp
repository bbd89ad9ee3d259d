// The two dialogs of the Methods menu.

#include "resources/ControlBuild.h"
#include "resources/DialogCatalogue.h"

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
           Edit(101, 8, 20, 120, kNameLimit),
           DefaultButton(1, "&OK", 8, 40, 54),
           Button(2, "&Cancel", 74, 40, 54),
       }},
      {"METHOD_DELETE",
       "Delete method",
       136,
       60,
       {
           Text("Number of the", 8, 8, 60),
           Text("method deleted", 8, 18, 60),
           Edit(101, 72, 11, 56, kNameLimit),
           DefaultButton(1, "&OK", 8, 38, 54),
           Button(2, "&Cancel", 74, 38, 54),
       }},
  };
}

}  // namespace galvo
