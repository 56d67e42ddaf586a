#include "client/ui/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "client/ui/child_window.h"
#include "client/ui/help.h"
#include "client/ui/standard_dialogs.h"

namespace zepa::ui {
namespace {

std::unique_ptr<Dialogs>& Installed() {
  static std::unique_ptr<Dialogs> dialogs;
  return dialogs;
}

QString& Title() {
  static QString title;
  return title;
}

// Gives the focus back, when a box or dialog closes, to the window and control that had it
// when it opened: closing a modal window would otherwise leave no window active.
class FocusKeeper {
 public:
  FocusKeeper() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}
  // After the events being handled: a box shown while the focus moves (a field's exit rule)
  // must not move it again in the middle of that.
  ~FocusKeeper() {
    if (!window_) return;
    QTimer::singleShot(0, window_, [window = window_, focus = focus_] {
      if (!window || !window->isVisible()) return;
      if (QApplication::activeWindow() != window) window->activateWindow();
      // A control the code focused meanwhile keeps the focus.
      if (!window->focusWidget() && focus && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
    });
  }
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

 private:
  QPointer<QWidget> window_, focus_;
};

}  // namespace

Dialogs& Current() {
  auto& d = Installed();
  if (!d) d = std::make_unique<StandardDialogs>();
  return *d;
}

// Gives back null when nothing was installed or used before; installing that null again makes the
// next Current() create a standard one. A reference from Current() lasts only as long as the
// object it came from.
std::unique_ptr<Dialogs> Install(std::unique_ptr<Dialogs> dialogs) {
  return std::exchange(Installed(), std::move(dialogs));
}

QString KindCaption(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning:
      return QStringLiteral("Warning");
    case MsgKind::Error:
      return QStringLiteral("Error");
    case MsgKind::Information:
      return QStringLiteral("Information");
    case MsgKind::Confirmation:
      return QStringLiteral("Confirm");
  }
  return {};
}

Button MessageDlg(const Message& m) {
  FocusKeeper keeper;
  return Current().message(m);
}

Button MessageDlg(MsgKind kind, const QString& text, Buttons buttons, int helpContext) {
  return MessageDlg({kind, {}, text, buttons, helpContext});
}

QString ApplicationTitle() {
  return Title().isEmpty() ? QGuiApplication::applicationDisplayName() : Title();
}

void SetApplicationTitle(const QString& title) {
  Title() = title;
}

void ShowMessage(const QString& text) {
  MessageDlg({MsgKind::Information, ApplicationTitle(), text, Button::Ok, 0});
}

std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                const QString& value) {
  FocusKeeper keeper;
  return Current().input(caption, prompt, value);
}

int Exec(QDialog& dialog) {
  PrepareDialog(dialog);
  return Current().exec(dialog);
}

void ShowHelp(int context) {
  Current().help(HelpFile(), context);
}

}  // namespace zepa::ui
