#include "host/QtDialogHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

#include "core/Cp1252.h"
#include "host/BufferSurface.h"
#include "host/PreviewOverlay.h"
#include "host/QtCommonDialogs.h"
#include "host/QtControls.h"
#include "host/QtFonts.h"
#include "host/QtHelpViewer.h"
#include "host/QtIcon.h"
#include "host/QtMessageBox.h"
#include "host/QtText.h"
#include "host/QtTextRenderer.h"
#include "platform/DialogUnits.h"
#include "resources/DialogTemplate.h"

namespace galvo {

// Esc and the close box ask the dialog object (as Cancel) instead of closing
// on their own: a dialog that checks its input decides itself.
class QtDialogHost::DialogWindow final : public QDialog {
 public:
  DialogWindow(QWidget* owner, std::function<void()> cancel) : QDialog(owner), cancel_(std::move(cancel)) {}
  void reject() override { cancel_(); }

 private:
  std::function<void()> cancel_;
};

namespace {

// A radio button of the classic plain kind: a click tells the dialog and
// leaves the check mark for the dialog to set.
class PlainRadioButton final : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {}
};

QRect PixelRect(const TControlTemplate& c) {
  return {DialogUnitsToPixelsX(c.x), DialogUnitsToPixelsY(c.y), DialogUnitsToPixelsX(c.cx), DialogUnitsToPixelsY(c.cy)};
}

QLabel* MakeStatic(QWidget& parent, const TControlTemplate& c, Qt::Alignment horizontal) {
  auto* label = new QLabel(&parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setText(ToQt(c.text));
  return label;
}

}  // namespace

QtDialogHost::QtDialogHost(const TDialogTemplate& dialog, DialogHandler& handler, QWidget* owner, QtHelpViewer* help)
    : handler_(handler),
      window_(std::make_unique<DialogWindow>(owner, [this] { Command(dialog_ids::kCancel); })),
      text_(std::make_unique<QtTextRenderer>(WindowFont())),
      help_(help),
      caption_(dialog.caption) {
  Build(dialog);
  // Only a dialog that names a help chapter answers F1: the classic ones
  // never did.
  if (!handler_.HelpTopic().empty()) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window_.get());
    f1->setAutoRepeat(false);
    QObject::connect(f1, &QShortcut::activated, window_.get(), [this] { ShowHelp(handler_.HelpTopic()); });
  }
}

QtDialogHost::~QtDialogHost() = default;

QDialog& QtDialogHost::Dialog() const { return *window_; }

QWidget* QtDialogHost::Control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second.data();
}

void QtDialogHost::Build(const TDialogTemplate& dialog) {
  window_->setFont(DialogFont());
  window_->setWindowTitle(ToQt(dialog.caption));
  window_->setFixedSize(DialogUnitsToPixelsX(dialog.cx), DialogUnitsToPixelsY(dialog.cy));
  QLabel* waitingForBuddy = nullptr;
  for (const TControlTemplate& c : dialog.controls) {
    QWidget* widget = MakeControl(c);
    if (!widget) continue;
    // A label's mnemonic moves to the control after it, as on the classic desktop.
    if (waitingForBuddy && widget->focusPolicy() != Qt::NoFocus) waitingForBuddy->setBuddy(widget);
    waitingForBuddy = nullptr;
    if (auto* label = qobject_cast<QLabel*>(widget); label && c.text.find('&') != std::string_view::npos)
      waitingForBuddy = label;
    if (c.id != -1) {
      widget->setObjectName(QString::number(c.id));
      controls_[c.id] = widget;
    }
  }
}

QWidget* QtDialogHost::MakeControl(const TControlTemplate& c) {
  QWidget& parent = *window_;
  const int id = c.id;
  QWidget* widget = nullptr;
  switch (c.kind) {
    case ControlKind::Static: widget = MakeStatic(parent, c, Qt::AlignLeft); break;
    case ControlKind::StaticRight: widget = MakeStatic(parent, c, Qt::AlignRight); break;
    case ControlKind::StaticCentre: widget = MakeStatic(parent, c, Qt::AlignHCenter); break;
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(ToQt(c.text), &parent);
      if (c.limit > 0) edit->setMaxLength(c.limit);
      widget = edit;
      break;
    }
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: {
      auto* button = new QPushButton(ToQt(c.text), &parent);
      button->setDefault(c.kind == ControlKind::DefaultButton);
      QObject::connect(button, &QPushButton::clicked, button, [this, id] { Command(id); });
      widget = button;
      break;
    }
    case ControlKind::RadioButton: {
      auto* radio = new PlainRadioButton(ToQt(c.text), &parent);
      radio->setAutoExclusive(false);
      QObject::connect(radio, &QAbstractButton::clicked, radio, [this, id] { Command(id); });
      widget = radio;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(ToQt(c.text), &parent);
      QObject::connect(box, &QAbstractButton::clicked, box, [this, id] { Command(id); });
      widget = box;
      break;
    }
    case ControlKind::GroupBox: widget = new QGroupBox(ToQt(c.text), &parent); break;
    case ControlKind::DropDownList: {
      auto* list = new QComboBox(&parent);
      list->setEditable(false);
      list->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // its size hint follows every entry added
      QObject::connect(list, &QComboBox::activated, list, [this, id] { Command(id); });
      QRect rect = PixelRect(c);
      rect.setHeight(std::min(rect.height(), list->sizeHint().height()));
      list->setGeometry(rect);
      return list;
    }
    case ControlKind::BlackFrame: widget = MakeBlackFrame(parent); break;
    case ControlKind::Icon: {
      auto* icon = new QLabel(&parent);
      const QImage image = IconImage(c.text);
      icon->setPixmap(QPixmap::fromImage(image));
      const QRect rect = PixelRect(c);
      icon->setGeometry(rect.x(), rect.y(), image.isNull() ? rect.width() : image.width(),
                        image.isNull() ? rect.height() : image.height());
      return icon;
    }
  }
  if (widget) widget->setGeometry(PixelRect(c));
  // A radio button or check box never cuts its text: the classic desktop's
  // mark took less room than this font's, and the text runs on into the
  // free space to its right.
  if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QPushButton*>(widget) &&
      widget->sizeHint().width() > widget->width())
    widget->resize(widget->sizeHint().width(), widget->height());
  return widget;
}

void QtDialogHost::Command(int id) {
  if (ended_) return;
  handler_.OnCommand(*this, id);
}

void QtDialogHost::FocusOnOpening() {
  QWidget* focus = chosenFocus_;
  if (!focus) {
    // The focus chain runs in the order the controls were made, the template's.
    for (QWidget* w = window_->nextInFocusChain(); w && w != window_.get(); w = w->nextInFocusChain()) {
      if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()) {
        focus = w;
        break;
      }
    }
  }
  if (!focus) return;
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->selectAll();
  // The window, once active, gives the focus back to this widget without
  // touching the selection.
  focus->setFocus(Qt::OtherFocusReason);
}

int QtDialogHost::Run() {
  handler_.OnInit(*this);
  if (ended_) return result_;
  FocusOnOpening();
  running_ = true;
  window_->exec();
  running_ = false;
  return result_;
}

void QtDialogHost::End(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  for (auto& [id, timer] : timers_)
    if (timer) timer->stop();
  if (running_) window_->done(result);
}

void QtDialogHost::SetText(int id, std::string_view text) {
  QWidget* widget = Control(id);
  const QString qtext = ToQt(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget))
    edit->setText(qtext);
  else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(qtext);
    // A text set before a long step (a calibration's "Processing ...") must
    // show before the step starts, not when the event loop next runs.
    if (label->isVisible()) label->repaint();
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(qtext);
  else if (auto* group = qobject_cast<QGroupBox*>(widget))
    group->setTitle(qtext);
}

std::string QtDialogHost::GetText(int id) const {
  QWidget* widget = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return FromQt(edit->text());
  if (auto* label = qobject_cast<QLabel*>(widget)) return FromQt(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return FromQt(button->text());
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return FromQt(group->title());
  if (auto* list = qobject_cast<QComboBox*>(widget)) return FromQt(list->currentText());
  return {};
}

std::u32string QtDialogHost::UnheldCharacters(int id) const {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) return galvo::UnheldCharacters(edit->text().toStdString());
  return {};
}

void QtDialogHost::SetCheck(int id, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  if (button && button->isCheckable()) button->setChecked(checked);
}

bool QtDialogHost::IsChecked(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  return button && button->isChecked();
}

void QtDialogHost::EnableControl(int id, bool enabled) {
  if (QWidget* widget = Control(id)) widget->setEnabled(enabled);
}

void QtDialogHost::SetFocus(int id) {
  if (QWidget* widget = Control(id)) {
    chosenFocus_ = widget;
    widget->setFocus(Qt::OtherFocusReason);
  }
}

void QtDialogHost::ListClear(int id) {
  if (auto* list = qobject_cast<QComboBox*>(Control(id))) list->clear();
}

// A list never cuts an entry: the ranges an instrument names are known only
// when they are listed, and the template's width was set for another font,
// so the list grows to the right by what its widest entry lacks.
void QtDialogHost::ListAdd(int id, std::string_view text) {
  auto* list = qobject_cast<QComboBox*>(Control(id));
  if (!list) return;
  const QString entry = ToQt(text);
  list->addItem(entry);
  // The style's own measure of a list that shows its widest entry whole, with
  // the margins its painting keeps.
  const int whole = list->sizeHint().width();
  if (whole > list->width()) list->resize(whole, list->height());
}

void QtDialogHost::ListSelect(int id, int index) {
  auto* list = qobject_cast<QComboBox*>(Control(id));
  if (list && index >= -1 && index < list->count()) list->setCurrentIndex(index);
}

int QtDialogHost::ListSelection(int id) const {
  auto* list = qobject_cast<QComboBox*>(Control(id));
  return list ? list->currentIndex() : -1;
}

void QtDialogHost::SetCaption(std::string_view caption) {
  caption_ = caption;
  window_->setWindowTitle(ToQt(caption));
}

int QtDialogHost::MessageBox(std::string_view text, int style, std::string_view caption) {
  return RunMessageBox(window_.get(), text, caption.empty() ? std::string_view(caption_) : caption, style);
}

void QtDialogHost::SetTimer(int id, int milliseconds) {
  QPointer<QTimer>& timer = timers_[id];
  if (!timer) {
    timer = new QTimer(window_.get());
    QObject::connect(timer, &QTimer::timeout, timer, [this, id] {
      if (!ended_) handler_.OnTimer(*this, id);
    });
  }
  timer->start(std::max(milliseconds, 0));
}

// The timer may be the one whose tick is running: it stops at once and is
// freed when the event loop next runs.
void QtDialogHost::KillTimer(int id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return;
  if (QTimer* timer = found->second) {
    timer->stop();
    timer->deleteLater();
  }
  timers_.erase(found);
}

std::unique_ptr<Surface> QtDialogHost::ClientSurface() {
  if (!overlay_) overlay_ = new PreviewOverlay(*window_);
  QPointer<PreviewOverlay> overlay = overlay_;
  return std::make_unique<BufferSurface>(overlay_->Buffer(), *text_, [overlay] {
    if (overlay) overlay->update();
  });
}

void QtDialogHost::ShowHelp(std::string_view helpFile) {
  if (!help_) {
    if (!ownHelp_) ownHelp_ = std::make_unique<QtHelpViewer>();
    help_ = ownHelp_.get();
  }
  help_->Show(helpFile, *window_);
}

CommonDialogs& QtDialogHost::Common() {
  if (!common_) common_ = std::make_unique<QtCommonDialogs>(window_.get());
  return *common_;
}

}  // namespace galvo
