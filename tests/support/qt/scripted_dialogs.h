// The dialog seam for tests: records every box, input box, dialog and help request, answers boxes
// and input boxes from queues, and runs a queued action on each modal dialog once its event loop
// has started (a zero-delay timer), so a test can fill fields and press buttons on real widgets.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

#include "client/ui/dialogs.h"

namespace zepa::test {

class ScriptedDialogs : public ui::Dialogs {
 public:
  struct Shown {
    ui::MsgKind kind;
    QString caption;
    QString text;
    ui::Buttons buttons;
    int helpContext;
  };
  using Action = std::function<void(QDialog&)>;

  // The next message box answers `button`. With nothing queued a box answers OK, else Yes, else
  // its first button.
  void answer(ui::Button button) { answers_.push_back(button); }
  // The next input box answers `text` (nothing: cancelled). With nothing queued it is cancelled.
  void answerInput(std::optional<QString> text) { inputAnswers_.push_back(std::move(text)); }
  // The next modal dialog must be of class `className` (without namespace); `act` runs on it.
  // When the dialog is still open after its action, the next action queued for the same class
  // runs on it. A dialog that arrives without a matching action is rejected and noted in
  // `failures`.
  void onDialog(const QString& className, Action act);

  ui::Button message(const ui::Message& m) override;
  std::optional<QString> input(const QString& caption, const QString& prompt,
                               const QString& value) override;
  int exec(QDialog& dialog) override;
  void help(const QString& file, int context) override;

  // Everything shown, in order.
  QList<Shown> messages;
  QStringList prompts;
  QStringList dialogs;  // class names
  QList<QPair<QString, int>> helps;
  // Unscripted dialogs, dialogs left open, and actions or answers never used (see `leftovers`).
  QStringList failures;

  QStringList texts() const;
  // Describes answers and actions still queued; empty when the script was used up.
  QStringList leftovers() const;

  // The class name without namespace.
  static QString ClassOf(const QObject& o);

 private:
  using Button = ui::Button;
  void runNext(QDialog& dialog);

  std::deque<ui::Button> answers_;
  std::deque<std::optional<QString>> inputAnswers_;
  std::deque<std::pair<QString, Action>> actions_;
};

}  // namespace zepa::test
