/*
 * One event filter on the application sees key events before the widgets do. Qt sends a
 * ShortcutOverride ahead of the key press; at that point the filter decides whether the key is a
 * child window's mnemonic or a command's shortcut, remembers it, and settles the matching press.
 * Mnemonics are looked up in the window's current controls each time. Key and mouse releases,
 * focus moves and enabled changes instead refresh the WindowState around the widget, found through
 * a shared map that each state enters when built and leaves when destroyed.
 */
#include "client/ui/window_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>

#include <utility>
#include <vector>

namespace zepa::ui {

namespace {

// A control that answers a mnemonic: what the focus goes to when several share the letter, and
// what the letter does when it is the only one.
struct MnemonicTarget {
  // Null when the target can be run but not focused, as with a menu or a button outside the tab
  // order.
  QWidget* focus;
  std::function<void()> run;
};

bool Shown(const QWidget* w) {
  return w && w->isVisible() && w->isEnabled();
}

// The focus chain is a ring that starts here after the box, so the first widget outside the box
// ends the search. Fields placed elsewhere in the tab order are not found.
QWidget* FirstField(QWidget& box) {
  for (QWidget* w = box.nextInFocusChain(); w && w != &box; w = w->nextInFocusChain()) {
    if (!box.isAncestorOf(w)) break;
    if (Shown(w) && (w->focusPolicy() & Qt::TabFocus)) return w;
  }
  return nullptr;
}

void Focus(QWidget* w) {
  if (w) w->setFocus(Qt::ShortcutFocusReason);
}

// The targets capture raw widget pointers, so they are collected anew for each key and used at
// once.
std::vector<MnemonicTarget> MnemonicTargets(QWidget& window, const QKeySequence& keys) {
  std::vector<MnemonicTarget> targets;
  // The text "&Save" gives Alt+S, which equals the sequence built from that key press.
  auto has = [&keys](const QString& text) { return QKeySequence::mnemonic(text) == keys; };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!Shown(w)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && has(button->text())) {
      QWidget* focus = button->focusPolicy() & Qt::TabFocus ? button : nullptr;
      targets.push_back({focus, [button] {
                           Focus(button->focusPolicy() & Qt::TabFocus ? button : nullptr);
                           button->animateClick();
                         }});
    } else if (auto* label = qobject_cast<QLabel*>(w);
               label && Shown(label->buddy()) && has(label->text())) {
      QWidget* buddy = label->buddy();
      targets.push_back({buddy, [buddy] {
                           if (auto* button = qobject_cast<QAbstractButton*>(buddy))
                             button->animateClick();
                           Focus(buddy);
                         }});
    } else if (auto* box = qobject_cast<QGroupBox*>(w); box && has(box->title())) {
      QWidget* field = FirstField(*box);
      targets.push_back({field, [box, field] {
                           if (box->isCheckable()) box->setChecked(!box->isChecked());
                           Focus(field);
                         }});
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabEnabled(i) && tabs->isTabVisible(i) && has(tabs->tabText(i)))
          targets.push_back({tabs, [tabs, i] { tabs->setCurrentIndex(i); }});
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* menu : bar->actions())
        if (menu->isVisible() && menu->isEnabled() && has(menu->text()))
          targets.push_back({nullptr, [bar, menu] { bar->setActiveAction(menu); }});
    }
  }
  return targets;
}

// The map does not own the states; each one removes itself in its destructor.
QHash<const QWidget*, WindowState*>& States() {
  static QHash<const QWidget*, WindowState*> states;
  return states;
}

// The widgets whose actions are the focused field's commands: the field and its parents up to
// its child window or its top-level window.
QAction* CommandFor(QWidget* focus, const QKeySequence& keys) {
  // The nearest widget wins. The walk ends at the child window, so the main window's actions are
  // not taken for the field's commands. Disabled actions match too, which keeps their keys from
  // the field.
  for (QWidget* w = focus; w; w = w->parentWidget()) {
    for (QAction* action : w->actions())
      if (action->shortcutContext() != Qt::WidgetShortcut && action->shortcuts().contains(keys))
        return action;
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) break;
  }
  return nullptr;
}

class WindowKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // An application filter also gets events for objects that are no widgets, and the cast below
    // needs one.
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        return Override(widget, *static_cast<QKeyEvent*>(event));
      case QEvent::KeyPress:
        return Press(widget, *static_cast<QKeyEvent*>(event));
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
      case QEvent::FocusIn:
      case QEvent::EnabledChange:
        if (WindowState* state = WindowState::Around(widget)) state->Update();
        return false;
      default:
        return false;
    }
  }

 private:
  enum class Held { None, Mnemonic, Command };

  // The keypad flag is dropped, so Ctrl with 5 on the keypad equals Ctrl+5.
  static QKeySequence KeysOf(const QKeyEvent& e) {
    return QKeySequence(QKeyCombination(e.modifiers() & ~Qt::KeypadModifier, Qt::Key(e.key())));
  }

  bool Override(QWidget* widget, QKeyEvent& e) {
    // Cleared for each new key, so that a key whose press never came cannot swallow a later one.
    held_ = Held::None;
    const QKeySequence keys = KeysOf(e);
    if (e.modifiers() == Qt::AltModifier) {
      QWidget* window = ChildWindowOf(widget);
      if (window && !MnemonicTargets(*window, keys).empty()) {
        // The key comes to this filter as a key press instead of going to the main menu bar.
        held_ = Held::Mnemonic;
        heldKeys_ = keys;
        heldWindow_ = window;
        e.accept();
        return true;
      }
    }
    // Runs before the shortcut is tried, so that Qt finds the command enabled or disabled by the
    // present state.
    if (WindowState* state = WindowState::Around(widget)) state->Update();
    if (CommandFor(widget, keys)) {
      // Not the field's: the shortcut runs the command, and a disabled command's key is
      // dropped at the key press.
      held_ = Held::Command;
      heldKeys_ = keys;
      e.ignore();
      return true;
    }
    return false;
  }

  // An enabled command's shortcut uses up the key, so a held command key that still arrives here
  // is dropped.
  bool Press(QWidget*, QKeyEvent& e) {
    if (held_ == Held::None || KeysOf(e) != heldKeys_) return false;
    // Cleared before the mnemonic runs, since running it can bring in further events.
    const Held held = std::exchange(held_, Held::None);
    if (held == Held::Mnemonic && heldWindow_) RunMnemonic(*heldWindow_, heldKeys_);
    return true;
  }

  Held held_ = Held::None;
  QKeySequence heldKeys_;
  QPointer<QWidget> heldWindow_;
};

}  // namespace

void InstallWindowKeys() {
  static QPointer<WindowKeys> installed;
  if (installed) return;
  installed = new WindowKeys(qApp);
  qApp->installEventFilter(installed);
}

// Runs `update` at once, so whatever it uses must be built already. Just the menus that exist now
// are connected.
WindowState::WindowState(QWidget& window, std::function<void()> update)
    : window_(window), update_(std::move(update)) {
  States().insert(&window_, this);
  for (QMenu* menu : window.findChildren<QMenu*>())
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { Update(); });
  Update();
}

WindowState::~WindowState() {
  States().remove(&window_);
  // The menu itself is the receiver of these connections, so they would outlive this object and
  // call it after its end.
  for (QMenu* menu : window_.findChildren<QMenu*>())
    QObject::disconnect(menu, &QMenu::aboutToShow, menu, nullptr);
}

void WindowState::Update() {
  // An update that enables a control does not run itself again.
  if (std::exchange(updating_, true)) return;
  update_();
  updating_ = false;
}

WindowState* WindowState::Around(QWidget* w) {
  const auto& states = States();
  if (states.isEmpty()) return nullptr;
  for (; w; w = w->parentWidget()) {
    if (WindowState* state = states.value(w)) return state;
    if (w->isWindow()) break;
  }
  return nullptr;
}

// Without a child window around the focus, for example in a toolbar, the active window's work area
// decides. An active dialog without such an area gives nullptr.
QWidget* ChildWindowOf(QWidget* focus) {
  for (QWidget* w = focus; w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return sub->widget();
  if (QWidget* active = QApplication::activeWindow()) {
    if (auto* area = active->findChild<QMdiArea*>())
      if (QMdiSubWindow* sub = area->activeSubWindow()) return sub->widget();
  }
  return nullptr;
}

bool RunMnemonic(QWidget& window, const QKeySequence& keys) {
  std::vector<MnemonicTarget> targets = MnemonicTargets(window, keys);
  if (targets.empty()) return false;
  if (targets.size() == 1) {
    targets.front().run();
    return true;
  }
  // Shared letters move the focus from one control to the next, as Qt does.
  std::erase_if(targets, [](const MnemonicTarget& t) { return !t.focus; });
  // The letter is used by the window even though nothing can take the focus, so the key counts as
  // handled.
  if (targets.empty()) return true;
  // With three targets and the focus on the second, next is (1 + 1) % 3 = 2; from the third it
  // wraps to 0. Without focus on a target, the first is taken.
  size_t next = 0;
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].focus->hasFocus()) next = (i + 1) % targets.size();
  Focus(targets[next].focus);
  return true;
}

}  // namespace zepa::ui
