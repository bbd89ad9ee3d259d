#include "platform/headless/HeadlessWindowHost.h"

#include <algorithm>

#include "core/Colour.h"
#include "platform/RasterSurface.h"
#include "resources/DialogTemplate.h"

namespace galvo {
namespace {

// Counts a modal level for as long as it lives, however the level is left.
class ModalLevel {
 public:
  explicit ModalLevel(int& depth) : depth_(depth) { ++depth_; }
  ~ModalLevel() { --depth_; }
  ModalLevel(const ModalLevel&) = delete;
  ModalLevel& operator=(const ModalLevel&) = delete;

 private:
  int& depth_;
};

}  // namespace

HeadlessWindowHost::HeadlessWindowHost(int clientWidth, int clientHeight)
    : pixels_(std::max(clientWidth, 0), std::max(clientHeight, 0), colours::kWindow.Argb()) {}

void HeadlessWindowHost::SetAccelerators(const TAcceleratorTable& table) {
  accelerators_.assign(table.entries.begin(), table.entries.end());
}

void HeadlessWindowHost::CreateChild(ChildKind kind, int id, const TRect& rect, std::string_view text) {
  children_.push_back({kind, id, rect, std::string(text)});
}

void HeadlessWindowHost::SetChildText(int id, std::string_view text) {
  for (THeadlessChild& child : children_)
    if (child.id == id) {
      child.text = std::string(text);
      return;
    }
}

std::string HeadlessWindowHost::ChildText(int id) const {
  for (const THeadlessChild& child : children_)
    if (child.id == id) return child.text;
  return {};
}

std::optional<TRect> HeadlessWindowHost::ChildRect(int id) const {
  for (const THeadlessChild& child : children_)
    if (child.id == id) return child.rect;
  return std::nullopt;
}

std::optional<ChildKind> HeadlessWindowHost::ChildKindOf(int id) const {
  for (const THeadlessChild& child : children_)
    if (child.id == id) return child.kind;
  return std::nullopt;
}

std::unique_ptr<Surface> HeadlessWindowHost::ClientSurface() { return std::make_unique<RasterSurface>(pixels_, text_); }

void HeadlessWindowHost::RepaintNow() {
  paintPending_ = false;
  if (!events_ || destroyed_) return;
  RasterSurface surface(pixels_, text_);
  ++paintCount_;
  events_->OnPaint(surface);
}

bool HeadlessWindowHost::PumpPaint() {
  if (!paintPending_) return false;
  paintPending_ = false;
  if (!events_ || destroyed_) return false;
  FillOutside(pixels_, events_->OpaqueArea(), desktopColours_.window.Argb());
  RasterSurface surface(pixels_, text_);
  ++paintCount_;
  events_->OnPaint(surface);
  return true;
}

void HeadlessWindowHost::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  cursorLog_.push_back(cursor);
}

bool HeadlessWindowHost::IsKeyDown(AsyncKey key) { return keys_[static_cast<std::size_t>(key)]; }

int HeadlessWindowHost::MessageBox(std::string_view text, std::string_view caption, int style) {
  return boxes_.Show(text, caption, style, {});
}

int HeadlessWindowHost::RunModal(const TDialogTemplate& dialogTemplate, DialogHandler& handler) {
  ModalLevel level(modalDepth_);
  auto dialog = std::make_unique<HeadlessDialog>(dialogTemplate, handler, boxes_, common_, text_);
  THeadlessDialogRun run{std::string(dialogTemplate.name), 0, false, false};

  HeadlessDialogScript script;
  const auto queued = scripts_.find(run.name);
  if (queued != scripts_.end() && !queued->second.empty()) {
    script = std::move(queued->second.front());
    queued->second.pop_front();
    run.scripted = true;
  }

  dialog->Open();
  if (!dialog->Ended() && script) script(*dialog);
  if (!dialog->Ended()) {
    // Nobody closed it: the user walks away with Esc. A dialog that refuses
    // even that is closed anyway, so a test never hangs on it.
    run.closedByHost = true;
    dialog->PressEscape();
    if (!dialog->Ended()) dialog->End(dialog_ids::kCancel);
  }
  run.result = dialog->Result();
  dialogLog_.push_back(run);
  lastDialog_ = std::move(dialog);
  return run.result;
}

bool HeadlessWindowHost::ProcessEventsDroppingInput() {
  const int callIndex = processEventsCalls_++;
  bool escape = false;
  if (processEvents_) {
    droppingInput_ = true;
    escape = processEvents_(callIndex);
    droppingInput_ = false;
  }
  PumpPaint();
  return escape;
}

bool HeadlessWindowHost::AcceptsInput() {
  if (droppingInput_) {
    ++droppedInputs_;
    return false;
  }
  return events_ && !destroyed_ && modalDepth_ == 0;
}

void HeadlessWindowHost::Show() {
  if (events_ && !destroyed_) events_->OnSize(pixels_.width(), pixels_.height());
  Invalidate();
}

void HeadlessWindowHost::Resize(int width, int height) {
  pixels_.Resize(width, height, colours::kWindow.Argb());
  if (events_ && !destroyed_) events_->OnSize(pixels_.width(), pixels_.height());
  Invalidate();
}

bool HeadlessWindowHost::SendKey(VirtualKey key) {
  if (!AcceptsInput()) return false;
  const auto entry =
      std::find_if(accelerators_.begin(), accelerators_.end(), [&](const TAccelerator& a) { return a.key == key; });
  if (entry == accelerators_.end()) return false;
  events_->OnCommand(entry->command);
  return true;
}

bool HeadlessWindowHost::SendCommand(int id) {
  if (!AcceptsInput()) return false;
  events_->OnCommand(id);
  return true;
}

bool HeadlessWindowHost::ClickButton(int id) {
  const auto kind = ChildKindOf(id);
  if (!kind || *kind != ChildKind::PushButton) return false;
  return SendCommand(id);
}

bool HeadlessWindowHost::SendMouse(const TMouseEvent& event) {
  if (!AcceptsInput()) return false;
  // The window does not capture the pointer: beyond its client area it
  // hears no moves and no right release.
  const bool inside = event.x >= 0 && event.y >= 0 && event.x < pixels_.width() && event.y < pixels_.height();
  if ((event.action == MouseAction::Move || event.action == MouseAction::RightUp) && !inside) return false;
  events_->OnMouse(event);
  return true;
}

void HeadlessWindowHost::Activate(int code) {
  if (events_ && !destroyed_) events_->OnActivate(code);
}

bool HeadlessWindowHost::Close() {
  if (!AcceptsInput()) return false;
  if (events_->OnClose()) Destroy();
  return true;
}

void HeadlessWindowHost::ScriptDialog(std::string name, HeadlessDialogScript script) {
  scripts_[std::move(name)].push_back(std::move(script));
}

std::size_t HeadlessWindowHost::PendingDialogScripts() const {
  std::size_t count = 0;
  for (const auto& entry : scripts_) count += entry.second.size();
  return count;
}

std::vector<std::string> HeadlessWindowHost::DialogNames() const {
  std::vector<std::string> names;
  for (const THeadlessDialogRun& run : dialogLog_) names.push_back(run.name);
  return names;
}

const PixelBuffer& HeadlessWindowHost::DialogPixels() const {
  return lastDialog_ ? lastDialog_->Pixels() : noDialogPixels_;
}

}  // namespace galvo
