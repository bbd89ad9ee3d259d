/*
 * Lets the user edit a private copy of the print layout and hands it back when the dialog ends
 * with OK. The copy, layout_, is shared state: the font and colour choosers write into it at once,
 * while the four number fields stay plain text until OK reads them through ReadPageSetupFields.
 * RunPageSetup copies the whole block to the caller afterwards, so any other ending leaves the
 * caller's layout untouched.
 */
#include "print/PageSetupDialog.h"

#include <array>
#include <optional>
#include <string>

#include "core/NumberText.h"
#include "core/Real48.h"
#include "core/Rounding.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "print/PrintFont.h"
#include "resources/Resources.h"
#include "resources/ids/PageSetupIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

using namespace page_setup_ids;
constexpr std::size_t kFieldLength = 20;
constexpr Extended kSmallestFrame = 1.0L;

// The field's number as a Real48, or none when it does not read.
std::optional<Real48> FieldValue(std::string_view text) {
  // Characters past the twentieth are dropped before parsing, so a longer number is read from its
  // first twenty.
  const std::optional<Extended> value = ParseDecimal(text.substr(0, kFieldLength));
  if (!value) return std::nullopt;
  return Real48::FromValue(*value);
}

void ReadFrameSize(std::string_view text, Real48& size) {
  const std::optional<Real48> value = FieldValue(text);
  // The limit is tested on the converted Real48, the value that would be stored. With 18.0 stored,
  // a field reading 0.5 leaves 18.0 in place.
  if (value && value->Value() >= kSmallestFrame) size = *value;
}

class TPageSetupDialog final : public DialogHandler {
 public:
  explicit TPageSetupDialog(const TPrintLayout& layout) : layout_(layout) {}

  void OnInit(DialogHost& host) override {
    // OK reads these texts back, so one decimal is what survives: a width stored as 12.34 is shown
    // and returned as 12.3.
    host.SetText(kWidthField, FormatFixed(layout_.frameWidth.Value(), 1));
    host.SetText(kHeightField, FormatFixed(layout_.frameHeight.Value(), 1));
    host.SetText(kLeftField, FormatFixed(layout_.leftMargin.Value(), 1));
    host.SetText(kTopField, FormatFixed(layout_.topMargin.Value(), 1));
  }

  void OnCommand(DialogHost& host, int id) override {
    switch (id) {
      case kFontButton: return ChooseFont(host);
      case kLineColourButton: return ChooseLineColour(host);
      case dialog_ids::kOk:
        ReadPageSetupFields(host.GetText(kWidthField), host.GetText(kHeightField), host.GetText(kLeftField),
                            host.GetText(kTopField), layout_);
        host.End(dialog_ids::kOk);
        return;
      default: DialogHandler::OnCommand(host, id);
    }
  }

  const TPrintLayout& layout() const { return layout_; }

 private:
  void ChooseFont(DialogHost& host) {
    const TFontChoice shown = FontChoiceOf(layout_.printFont, layout_.printTextColour);
    const std::optional<TFontChoice> chosen = host.Common().ChooseFont(shown);
    if (!chosen) return;
    // An unchanged font keeps the stored LOGFONT byte for byte.
    TFontChoice sameColour = *chosen;
    sameColour.colour = shown.colour;
    // The comparison ignores colour by giving both sides the shown one. A change of colour alone
    // therefore skips the font write and still reaches the line below.
    if (!(sameColour == shown)) StoreFontChoice(*chosen, layout_.printFont);
    layout_.printTextColour = chosen->colour;
  }

  // The chooser's custom colours start white every time and are not kept.
  void ChooseLineColour(DialogHost& host) {
    TColourRequest request{layout_.printLineColour, {}};
    request.custom.fill(colours::kWhite);
    if (const std::optional<TColour> chosen = host.Common().ChooseColour(request)) layout_.printLineColour = *chosen;
  }

  TPrintLayout layout_;
};

}  // namespace

void ReadPageSetupFields(std::string_view width, std::string_view height, std::string_view left, std::string_view top,
                         TPrintLayout& layout) {
  ReadFrameSize(width, layout.frameWidth);
  ReadFrameSize(height, layout.frameHeight);
  // Unlike a frame size, an unreadable margin does not keep its old value: typing "abc" over 2.0
  // gives 0.0.
  layout.leftMargin = FieldValue(left).value_or(Real48{});
  layout.topMargin = FieldValue(top).value_or(Real48{});
}

void RunPageSetup(TShell& shell, TPrintLayout& layout) {
  const TDialogTemplate* t = FindDialogTemplate("PAGE_SETUP");
  if (!t) return;
  TPageSetupDialog dialog(layout);
  if (shell.Host().RunModal(*t, dialog) == dialog_ids::kOk) layout = dialog.layout();
}

}  // namespace galvo
