// The dialog seam: every message box, input box, modal dialog and help request of the client goes
// through the one installed `Dialogs`. The standard implementation shows real Qt dialogs; tests
// install a scripted one that records what is shown and answers from a queue.
#pragma once

#include <QFlags>
#include <QString>

#include <memory>
#include <optional>

class QDialog;

namespace zepa::ui {

enum class MsgKind { Warning, Error, Information, Confirmation };

enum class Button {
  None = 0,
  Ok = 0x01,
  Cancel = 0x02,
  Yes = 0x04,
  No = 0x08,
  Abort = 0x10,
  Ignore = 0x20,
  Help = 0x40,
};
Q_DECLARE_FLAGS(Buttons, Button)

struct Message {
  MsgKind kind = MsgKind::Information;
  QString caption;  // empty: the caption of the kind
  QString text;
  Buttons buttons = Button::Ok;
  int helpContext = 0;  // the topic the Help button opens
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows the box and returns the button that closed it. Help opens `helpContext` in the current
  // help file and leaves the box open, so Help is never returned.
  virtual Button message(const Message& m) = 0;
  // Asks for one line of text; nothing when cancelled.
  virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                       const QString& value) = 0;
  // Runs the dialog modally and returns its result code.
  virtual int exec(QDialog& dialog) = 0;
  // Opens a topic of a help file.
  virtual void help(const QString& file, int context) = 0;
};

// The installed seam; the standard implementation until another is installed.
Dialogs& Current();
// Installs `dialogs` and returns the one it replaces.
std::unique_ptr<Dialogs> Install(std::unique_ptr<Dialogs> dialogs);

// "Warning", "Error", "Information" or "Confirm".
QString KindCaption(MsgKind kind);

// Shorthands through the installed seam. When a message or input box closes, the window and
// control that had the focus get it back.
Button MessageDlg(const Message& m);
Button MessageDlg(MsgKind kind, const QString& text, Buttons buttons, int helpContext = 0);
// The application's title, which captions plain message boxes ("Teamwell"); until it is set,
// the program's name.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);
// An information box with OK, captioned with the application's title.
void ShowMessage(const QString& text);
std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                const QString& value = {});
int Exec(QDialog& dialog);
// Opens `context` in the current help file (help.h).
void ShowHelp(int context);

}  // namespace zepa::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(zepa::ui::Buttons)
