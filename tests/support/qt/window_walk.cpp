/*
 * Searches a window's child widgets for two keyboard and accessibility problems and turns the
 * findings into text. One walk asks Qt's accessibility interface for names, the other groups
 * captions by their Alt key, and WalkProblems joins both results. Nothing is kept between calls,
 * and an empty result means that nothing was found.
 */
#include "tests/support/qt/window_walk.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QTabBar>
#include <QWidget>

namespace zepa::test {

namespace {

// Null counts as not shown, so a label's missing buddy can be passed directly. Children of a
// window that is not on screen are not visible either, so the window must be shown first or both
// walks find nothing.
bool Shown(const QWidget* w) {
  return w && w->isVisible() && w->isEnabled();
}

QString NameOf(const QObject* o) {
  return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                   : o->objectName();
}

}  // namespace

QStringList UnnamedControls(QWidget& window) {
  QStringList unnamed;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!Shown(w) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
    // A combo box's own name is its value: it needs the name of its label.
    if (qobject_cast<QComboBox*>(w) && w->accessibleName().isEmpty()) {
      unnamed << NameOf(w);
      continue;
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (!face || face->text(QAccessible::Name).trimmed().isEmpty()) unnamed << NameOf(w);
  }
  return unnamed;
}

QStringList DoubledMnemonics(QWidget& window, const QStringList& shared) {
  QMap<QString, QStringList> owners;
  auto add = [&owners](const QString& text, const QString& owner) {
    // "&Save" and "&Send" both give "Alt+S" and so share one entry; text without a mnemonic gives
    // an empty sequence and is left out.
    const QKeySequence keys = QKeySequence::mnemonic(text);
    if (!keys.isEmpty()) owners[keys.toString()] << owner;
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!Shown(w)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
      add(button->text(), NameOf(w));
    else if (auto* label = qobject_cast<QLabel*>(w); label && Shown(label->buddy()))
      add(label->text(), NameOf(w));
    else if (auto* box = qobject_cast<QGroupBox*>(w))
      add(box->title(), NameOf(w));
    else if (auto* tabs = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i), tabs->tabText(i));
    else if (auto* bar = qobject_cast<QMenuBar*>(w))
      for (QAction* menu : bar->actions())
        if (menu->isVisible()) add(menu->text(), menu->text());
  }
  QStringList doubled;
  // A letter in `shared` is passed over however many owners it has, not just two.
  for (auto it = owners.cbegin(); it != owners.cend(); ++it)
    if (it.value().size() > 1 && !shared.contains(it.key()))
      doubled << it.key() + ": " + it.value().join(", ");
  return doubled;
}

QString WalkProblems(QWidget& window, const QStringList& shared) {
  const QStringList unnamed = UnnamedControls(window);
  const QStringList doubled = DoubledMnemonics(window, shared);
  // When only one list has entries, the other heading is still printed, with nothing after it.
  if (unnamed.isEmpty() && doubled.isEmpty()) return {};
  return NameOf(&window) + " unnamed: " + unnamed.join(", ") + " doubled: " + doubled.join("; ");
}

}  // namespace zepa::test
