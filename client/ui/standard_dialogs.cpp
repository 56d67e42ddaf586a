/*
 * Shows message boxes, input boxes, modal dialogs and help with real Qt widgets. A message is
 * translated into a QMessageBox through one button table, run until something other than Help
 * closes it, and the pressed button is translated back through the same table. Nothing is kept
 * between calls: boxes live on the stack and take the active window as parent.
 */
#include "client/ui/standard_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>

#include "client/ui/child_window.h"
#include "client/ui/help.h"
#include "client/ui/line_breaks.h"

namespace zepa::ui {
namespace {

// Read in both directions: message() adds buttons from it and maps the pressed one back, so a
// button missing here would neither be shown nor returned.
constexpr std::array<std::pair<Button, QMessageBox::StandardButton>, 7> kButtons{{
    {Button::Ok, QMessageBox::Ok},
    {Button::Yes, QMessageBox::Yes},
    {Button::No, QMessageBox::No},
    {Button::Cancel, QMessageBox::Cancel},
    {Button::Abort, QMessageBox::Abort},
    {Button::Ignore, QMessageBox::Ignore},
    {Button::Help, QMessageBox::Help},
}};

QMessageBox::StandardButton QtButton(Button button) {
  for (auto [ours, qt] : kButtons)
    if (ours == button) return qt;
  return QMessageBox::NoButton;
}

QMessageBox::Icon IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning:
      return QMessageBox::Warning;
    case MsgKind::Error:
      return QMessageBox::Critical;
    case MsgKind::Information:
      return QMessageBox::Information;
    case MsgKind::Confirmation:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

Button StandardDialogs::message(const Message& m) {
  QMessageBox box(IconOf(m.kind), m.caption.isEmpty() ? KindCaption(m.kind) : m.caption, {},
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setText(WithLineBreaks(m.text));
  for (auto [ours, qt] : kButtons)
    if (m.buttons.testFlag(ours)) box.addButton(qt);
  // Enter presses the default button; Escape and the close box the cancelling one. Abort is
  // neither while another button is there, so that only a click on Abort ends what the box
  // guards.
  for (Button b :
       {Button::Ok, Button::Yes, Button::No, Button::Cancel, Button::Ignore, Button::Abort}) {
    // The first match in each list wins: with Yes, No and Cancel, Enter gives Yes and Escape gives
    // Cancel; with Ok alone, both give Ok.
    if (m.buttons.testFlag(b)) {
      box.setDefaultButton(QtButton(b));
      break;
    }
  }
  for (Button b : {Button::Cancel, Button::No, Button::Ignore, Button::Ok, Button::Abort}) {
    if (m.buttons.testFlag(b)) {
      box.setEscapeButton(QtButton(b));
      break;
    }
  }
  // Any standard button ends exec(), Help included, so after Help the same box is run again.
  for (;;) {
    box.exec();
    auto pressed = box.standardButton(box.clickedButton());
    if (pressed == QMessageBox::Help) {
      help(HelpFile(), m.helpContext);
      continue;
    }
    for (auto [ours, qt] : kButtons)
      if (qt == pressed) return ours;
    return Button::None;
  }
}

std::optional<QString> StandardDialogs::input(const QString& caption, const QString& prompt,
                                              const QString& value) {
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);  // lays the dialog out
  dialog.setTextValue(value);
  // Exec() prepares the dialogs it is given, but this one is run directly. The caption must
  // already be set, since the width is measured from it.
  PrepareDialog(dialog);  // wide enough for its caption
  // Cancelling gives nullopt, which callers can tell from an accepted empty text.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

int StandardDialogs::exec(QDialog& dialog) {
  return dialog.exec();
}

void StandardDialogs::help(const QString& file, int context) {
  ShowHelpViewer(file, context);
}

}  // namespace zepa::ui
