/*
 * Stands in for the user: message boxes, input prompts and modal dialogs are answered from queues
 * that the test fills beforehand. Each queue is used strictly from the front, so the script must
 * follow the order in which the program asks. What was shown is recorded, departures from the
 * script go to `failures`, and leftovers() names what was never used.
 */
#include "tests/support/qt/scripted_dialogs.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace zepa::test {

QString ScriptedDialogs::ClassOf(const QObject& o) {
  QString name = QString::fromLatin1(o.metaObject()->className());
  // Drops the namespace, so a::B gives B. With no colon lastIndexOf gives -1, and the whole name
  // is kept.
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

void ScriptedDialogs::onDialog(const QString& className, Action act) {
  actions_.emplace_back(className, std::move(act));
}

ui::Button ScriptedDialogs::message(const ui::Message& m) {
  messages.push_back({m.kind, m.caption.isEmpty() ? ui::KindCaption(m.kind) : m.caption, m.text,
                      m.buttons, m.helpContext});
  if (!answers_.empty()) {
    Button b = answers_.front();
    answers_.pop_front();
    // An answer the box does not offer is noted as a failure but still returned.
    if (!m.buttons.testFlag(b))
      failures << QStringLiteral("answer not offered by the box \"%1\"").arg(m.text);
    return b;
  }
  // Without a script the first button offered in this order is pressed, and no failure is noted: a
  // Yes/No box gets Yes.
  for (Button b :
       {Button::Ok, Button::Yes, Button::No, Button::Cancel, Button::Abort, Button::Ignore})
    if (m.buttons.testFlag(b)) return b;
  return Button::None;
}

std::optional<QString> ScriptedDialogs::input(const QString& caption, const QString& prompt,
                                              const QString&) {
  prompts << caption + QStringLiteral(": ") + prompt;
  // An empty queue counts as a cancel, just like a queued nullopt.
  if (inputAnswers_.empty()) return std::nullopt;
  // Moved out as a QString: copying the optional draws a false maybe-uninitialized warning.
  const bool typed = inputAnswers_.front().has_value();
  QString a = typed ? std::move(*inputAnswers_.front()) : QString();
  inputAnswers_.pop_front();
  if (!typed) return std::nullopt;
  return a;
}

int ScriptedDialogs::exec(QDialog& dialog) {
  QString name = ClassOf(dialog);
  dialogs << name;
  // Only the front action is compared. On a mismatch the dialog is never opened and the action
  // stays queued, so it may turn up in leftovers() as well.
  if (actions_.empty() || actions_.front().first != name) {
    failures << QStringLiteral("unscripted dialog %1").arg(name);
    return QDialog::Rejected;
  }
  QPointer<QDialog> guard(&dialog);
  // Queued before exec(), which blocks: the timer fires inside the dialog's own event loop, once
  // it is running.
  QTimer::singleShot(0, &dialog, [this, guard] {
    if (guard) runNext(*guard);
  });
  return dialog.exec();
}

// Runs the head action on the open dialog, then the next one for it while it stays open.
void ScriptedDialogs::runNext(QDialog& dialog) {
  QPointer<QDialog> guard(&dialog);
  Action act = std::move(actions_.front().second);
  // Taken off the queue before it runs, because the action may open another dialog, and exec()
  // then looks at the front again.
  actions_.pop_front();
  act(dialog);
  // The action may have closed or even deleted the dialog, so the guard is tested before `dialog`
  // is used again.
  if (!guard || !guard->isVisible()) return;
  if (!actions_.empty() && actions_.front().first == ClassOf(dialog)) {
    // Goes through the event loop again, so that events caused by the last action can be handled
    // before the next one.
    QTimer::singleShot(0, guard, [this, guard] {
      if (guard) runNext(*guard);
    });
    return;
  }
  failures << QStringLiteral("dialog %1 left open by its script").arg(ClassOf(dialog));
  // Without this, exec() would not return and the test would hang.
  dialog.reject();
}

void ScriptedDialogs::help(const QString& file, int context) {
  helps.push_back({file, context});
}

QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto& m : messages) out << m.text;
  return out;
}

QStringList ScriptedDialogs::leftovers() const {
  QStringList out;
  for (auto b : answers_) out << QStringLiteral("unused answer %1").arg(int(b));
  for (const auto& a : inputAnswers_)
    out << QStringLiteral("unused input answer %1").arg(a.value_or(QStringLiteral("(cancel)")));
  for (const auto& a : actions_) out << QStringLiteral("unused action for %1").arg(a.first);
  return out;
}

}  // namespace zepa::test
