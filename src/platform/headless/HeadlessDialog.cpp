#include "platform/headless/HeadlessDialog.h"

#include <algorithm>
#include <string>

#include "core/Colour.h"
#include "core/Cp1252.h"
#include "platform/DialogUnits.h"
#include "platform/RasterSurface.h"

namespace galvo {
namespace {

bool IsButton(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefaultButton || kind == ControlKind::RadioButton ||
         kind == ControlKind::CheckBox;
}

bool TakesFocus(ControlKind kind) {
  return IsButton(kind) || kind == ControlKind::Edit || kind == ControlKind::DropDownList;
}

// The caret after the text, nothing selected.
void CaretAtEnd(THeadlessControl& c) { c.selectionStart = c.selectionEnd = c.text.size(); }

}  // namespace

HeadlessDialog::HeadlessDialog(const TDialogTemplate& dialogTemplate, DialogHandler& handler,
                               HeadlessMessageBoxes& boxes, HeadlessCommonDialogs& common, TextRenderer& text)
    : handler_(handler),
      boxes_(boxes),
      ownedCommon_(common, std::string(dialogTemplate.name)),
      text_(text),
      name_(dialogTemplate.name),
      caption_(dialogTemplate.caption) {
  for (const TControlTemplate& c : dialogTemplate.controls) {
    THeadlessControl control;
    control.kind = c.kind;
    control.id = c.id;
    control.text = std::string(c.text);
    control.rect = DialogUnitsToPixels(c.x, c.y, c.cx, c.cy);
    control.limit = c.limit;
    controls_.push_back(std::move(control));
  }
  TRect client = DialogUnitsToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy);
  // A template without a size gets a 400 x 300 client area.
  if (client.Width() <= 0 || client.Height() <= 0) client = {0, 0, 400, 300};
  pixels_ = PixelBuffer(client.Width(), client.Height(), colours::kButtonFace.Argb());
}

const THeadlessControl* HeadlessDialog::Find(int id) const {
  if (id == -1) return nullptr;
  for (const THeadlessControl& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}

THeadlessControl* HeadlessDialog::Find(int id) {
  return const_cast<THeadlessControl*>(static_cast<const HeadlessDialog&>(*this).Find(id));
}

const THeadlessControl& HeadlessDialog::FindForProgram(int id) const {
  const THeadlessControl* c = Find(id);
  if (!c) {
    unknownIds_.push_back(id);
    throw UnknownControlError("dialog " + name_ + " addressed control " + std::to_string(id) +
                              ", which its template does not have");
  }
  return *c;
}

THeadlessControl& HeadlessDialog::FindForProgram(int id) {
  return const_cast<THeadlessControl&>(static_cast<const HeadlessDialog&>(*this).FindForProgram(id));
}

THeadlessControl* HeadlessDialog::FindForUser(int id) {
  THeadlessControl* c = Find(id);
  return c && c->enabled && !ended_ ? c : nullptr;
}

void HeadlessDialog::Open() {
  handler_.OnInit(*this);
  if (!ended_) FocusOnOpening();
}

// The focus goes where the dialog object put it, else to the first control
// that takes it; an edit field that gets it this way has its whole text
// selected, so that what the user types replaces it.
void HeadlessDialog::FocusOnOpening() {
  if (focus_ == -1) {
    for (const THeadlessControl& c : controls_) {
      if (c.id != -1 && c.enabled && TakesFocus(c.kind)) {
        focus_ = c.id;
        break;
      }
    }
  }
  THeadlessControl* c = Find(focus_);
  if (c && c->kind == ControlKind::Edit) {
    c->selectionStart = 0;
    c->selectionEnd = c->text.size();
  }
}

// --- DialogHost

void HeadlessDialog::SetText(int id, std::string_view text) {
  // The program's own texts are not cut at the limit, as with a real field.
  THeadlessControl& c = FindForProgram(id);
  c.text = std::string(text);
  c.unheld.clear();
  CaretAtEnd(c);
}

std::u32string HeadlessDialog::UnheldCharacters(int id) const { return FindForProgram(id).unheld; }

std::string HeadlessDialog::GetText(int id) const { return FindForProgram(id).text; }

void HeadlessDialog::SetCheck(int id, bool checked) { FindForProgram(id).checked = checked; }

bool HeadlessDialog::IsChecked(int id) const { return FindForProgram(id).checked; }

void HeadlessDialog::EnableControl(int id, bool enabled) { FindForProgram(id).enabled = enabled; }

void HeadlessDialog::SetFocus(int id) {
  FindForProgram(id);
  focus_ = id;
}

void HeadlessDialog::ListClear(int id) {
  THeadlessControl& c = FindForProgram(id);
  c.items.clear();
  c.selection = -1;
}

void HeadlessDialog::ListAdd(int id, std::string_view text) { FindForProgram(id).items.emplace_back(text); }

void HeadlessDialog::ListSelect(int id, int index) {
  THeadlessControl& c = FindForProgram(id);
  c.selection = index >= 0 && static_cast<std::size_t>(index) < c.items.size() ? index : -1;
}

int HeadlessDialog::ListSelection(int id) const { return FindForProgram(id).selection; }

void HeadlessDialog::SetCaption(std::string_view caption) { caption_ = std::string(caption); }

int HeadlessDialog::MessageBox(std::string_view text, int style, std::string_view caption) {
  const int answer = boxes_.Show(text, caption.empty() ? std::string_view(caption_) : caption, style, name_);
  shown_.push_back(boxes_.Shown().back());
  return answer;
}

void HeadlessDialog::SetTimer(int id, int milliseconds) { timers_[id] = milliseconds; }
void HeadlessDialog::KillTimer(int id) { timers_.erase(id); }

std::unique_ptr<Surface> HeadlessDialog::ClientSurface() { return std::make_unique<RasterSurface>(pixels_, text_); }

void HeadlessDialog::End(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  timers_.clear();  // a dialog's timers go with it
}

// --- The user's side

bool HeadlessDialog::Type(int id, std::string_view text) {
  THeadlessControl* c = FindForUser(id);
  if (!c || c->kind != ControlKind::Edit) return false;
  if (c->limit > 0 && text.size() > static_cast<std::size_t>(c->limit))
    text = text.substr(0, static_cast<std::size_t>(c->limit));
  c->text = std::string(text);
  c->unheld.clear();
  CaretAtEnd(*c);
  return true;
}

bool HeadlessDialog::TypeUtf8(int id, std::string_view text) {
  if (!Type(id, Utf8ToCp1252(text))) return false;
  Find(id)->unheld = galvo::UnheldCharacters(text);
  return true;
}

bool HeadlessDialog::TypeKeys(std::string_view keys) {
  THeadlessControl* c = FindForUser(focus_);
  if (!c || c->kind != ControlKind::Edit) return false;
  const std::size_t start = std::min(c->selectionStart, c->text.size());
  const std::size_t end = std::min(std::max(c->selectionEnd, start), c->text.size());
  std::string text = c->text.substr(0, start) + c->text.substr(end);
  if (c->limit > 0) {
    const auto room =
        text.size() < static_cast<std::size_t>(c->limit) ? static_cast<std::size_t>(c->limit) - text.size() : 0;
    keys = keys.substr(0, std::min(keys.size(), room));
  }
  text.insert(start, keys);
  c->text = std::move(text);
  c->selectionStart = c->selectionEnd = start + keys.size();
  return true;
}

std::string HeadlessDialog::SelectedText(int id) const {
  const THeadlessControl* c = Find(id);
  if (!c || c->kind != ControlKind::Edit) return {};
  const std::size_t start = std::min(c->selectionStart, c->text.size());
  const std::size_t end = std::min(std::max(c->selectionEnd, start), c->text.size());
  return c->text.substr(start, end - start);
}

bool HeadlessDialog::Check(int id, bool checked) {
  THeadlessControl* c = FindForUser(id);
  if (!c || (c->kind != ControlKind::RadioButton && c->kind != ControlKind::CheckBox)) return false;
  c->checked = checked;
  return true;
}

bool HeadlessDialog::Select(int id, int index) {
  THeadlessControl* c = FindForUser(id);
  if (!c || c->kind != ControlKind::DropDownList) return false;
  if (index < 0 || static_cast<std::size_t>(index) >= c->items.size()) return false;
  c->selection = index;
  handler_.OnCommand(*this, id);
  return true;
}

bool HeadlessDialog::Press(int id) {
  THeadlessControl* c = FindForUser(id);
  if (!c || !IsButton(c->kind)) return false;
  if (c->kind == ControlKind::CheckBox) c->checked = !c->checked;
  handler_.OnCommand(*this, id);
  return true;
}

bool HeadlessDialog::PressEscape() {
  if (ended_) return false;
  handler_.OnCommand(*this, dialog_ids::kCancel);
  return true;
}

bool HeadlessDialog::PressF1() {
  const std::string_view topic = handler_.HelpTopic();
  if (ended_ || topic.empty()) return false;
  ShowHelp(topic);
  return true;
}

bool HeadlessDialog::FireTimer(int id) {
  if (ended_ || !TimerRunning(id)) return false;
  handler_.OnTimer(*this, id);
  return true;
}

bool HeadlessDialog::IsEnabled(int id) const {
  const THeadlessControl* c = Find(id);
  return c && c->enabled;
}

std::vector<std::string> HeadlessDialog::ListItems(int id) const {
  const THeadlessControl* c = Find(id);
  return c ? c->items : std::vector<std::string>();
}

int HeadlessDialog::TimerInterval(int id) const {
  const auto it = timers_.find(id);
  return it == timers_.end() ? 0 : it->second;
}

}  // namespace galvo
