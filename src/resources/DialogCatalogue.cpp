#include "resources/DialogCatalogue.h"

#include "resources/Resources.h"

namespace galvo {

namespace {

std::vector<TDialogTemplate> BuildCatalogue() {
  std::vector<TDialogTemplate> all;
  for (auto part : {ShellDialogs, MethodDialogs, MeasureDialogs, DataDialogs, GraphDialogs, PrintDialogs, CalibDialogs,
                    HwSetupDialogs, ChronoDialogs}) {
    for (auto& dialog : part()) all.push_back(std::move(dialog));
  }
  return all;
}

}  // namespace

const TDialogTemplate* FindDialogTemplate(std::string_view name) {
  static const std::vector<TDialogTemplate> catalogue = BuildCatalogue();
  for (const auto& dialog : catalogue) {
    if (dialog.name == name) return &dialog;
  }
  return nullptr;
}

}  // namespace galvo
