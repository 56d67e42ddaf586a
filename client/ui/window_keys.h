// The keys of the windows inside the main window's work area, handled in one place for all of
// them:
//  - Alt+letter reaches the active child window's own menu bar, buttons, labels and tabs before
//    the main window's menu bar; letters the window does not use still open the main menus.
//  - A window's command shortcuts (the actions added to it or to a widget around the focus) win
//    over the focused field's own keys: Ctrl+U in a line edit runs the window's command and
//    leaves the text alone, also while the command is disabled.
//  - A window that follows its state (FollowWindowState) has its commands brought up to date
//    before its keys are looked at and after every change the user makes in it.
#pragma once

#include <QKeySequence>

#include <functional>

class QWidget;

namespace zepa::ui {

// Installs the handling on the application, once; later calls do nothing.
void InstallWindowKeys();

// Keeps a window's commands in step with its state: `update` (which enables the commands by the
// window's state) runs whenever that state may have changed: when a key or the mouse is let go
// in the window, the focus moves inside it, a control in it is enabled or disabled, one of its
// menus opens, and before one of its shortcuts is looked at. The window holds it as its last
// member, so that it stops before the window's parts go.
class WindowState {
 public:
  WindowState(QWidget& window, std::function<void()> update);
  ~WindowState();
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;

  void Update();
  // The state kept for `w`'s window; nullptr when there is none.
  static WindowState* Around(QWidget* w);

 private:
  QWidget& window_;
  std::function<void()> update_;
  bool updating_ = false;
};

// The window around `focus` whose mnemonics come first: the child window of a work area the
// focus is in, else the active child window of the active window's work area; nullptr when
// none.
QWidget* ChildWindowOf(QWidget* focus);

// Runs the mnemonic `keys` in `window` as Qt does: one control with it is pressed (a button), is
// focused (a label's buddy, a group box's first field), shows its page (a tab) or opens (a menu);
// several take the focus in turn. False when no visible, enabled control of the window has it.
bool RunMnemonic(QWidget& window, const QKeySequence& keys);

}  // namespace zepa::ui
