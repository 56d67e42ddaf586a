/*
 * Holds the installed `Dialogs` in one function-local static and sends each shorthand through it.
 * Callers therefore reach whichever implementation is installed at the time of the call, with the
 * standard one made on first use.
 */
#include "client/ui/dialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "client/ui/help.h"
#include "client/ui/standard_dialogs.h"

namespace zepa::ui {
namespace {

std::unique_ptr<Dialogs>& Installed() {
  static std::unique_ptr<Dialogs> dialogs;
  return dialogs;
}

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

Button MessageDlg(MsgKind kind, const QString& text, Buttons buttons, int helpContext) {
  // The caption stays empty so that the kind supplies it.
  return Current().message({kind, {}, text, buttons, helpContext});
}

void ShowMessage(const QString& text) {
  Current().message(
      {MsgKind::Information, QGuiApplication::applicationDisplayName(), text, Button::Ok, 0});
}

std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                const QString& value) {
  return Current().input(caption, prompt, value);
}

int Exec(QDialog& dialog) {
  return Current().exec(dialog);
}

void ShowHelp(int context) {
  Current().help(HelpFile(), context);
}

}  // namespace zepa::ui
