#pragma once
// "Measurement parameters": the axes, the current, the period and the
// electrode count at once, with the ranges the run would select shown
// beside them.

#include <array>
#include <string>

#include "platform/Dialog.h"

namespace galvo {

struct TParameterContext;

// The seven edit fields, 101 to 107, as texts.
struct TParameterTexts {
  std::string timeMin, timeMax, potentialMin, potentialMax, current, periodMs, electrodes;
};

// The four hardware texts, 108 to 111.
using THardwareTexts = std::array<std::string, 4>;

// The dialog works on its own copy; the texts typed are read on OK and
// applied by EditParameters afterwards, so no refused field keeps it open.
class TParametersDialog final : public DialogHandler {
 public:
  TParametersDialog(TParameterTexts texts, THardwareTexts hardware)
      : texts_(std::move(texts)), hardware_(std::move(hardware)) {}
  void OnInit(DialogHost& host) override;
  void OnCommand(DialogHost& host, int id) override;
  const TParameterTexts& texts() const { return texts_; }

 private:
  TParameterTexts texts_;
  THardwareTexts hardware_;
};

// Tool-bar button and menu command 202 (accelerator M). After OK every step
// runs even when an earlier one was refused, so one OK may show the user
// messages 5, 10, 7, 11, 9 and 12, in that order.
void EditParameters(const TParameterContext& c);

}  // namespace galvo
