/*
 * Fills the broker's hook table with Qt cursor calls, the message box, the sign-on window and the
 * division window. It must run before a sign-on that needs a window, since unset hooks there count
 * as failure or no choice.
 */
#include "client/broker/signon/install_broker_ui.h"

#include <QApplication>

#include "client/broker/broker_ui.h"
#include "client/broker/signon/select_division.h"
#include "client/broker/signon/window_signon.h"
#include "client/ui/dialogs.h"

namespace zepa::broker {

void InstallBrokerUi() {
  BrokerUiHooks& hooks = BrokerUi();
  hooks.busyCursor = [] { QApplication::setOverrideCursor(Qt::WaitCursor); };
  hooks.restoreCursor = [] { QApplication::restoreOverrideCursor(); };
  hooks.showMessage = [](const QString& text) { ui::ShowMessage(text); };
  hooks.windowSignOn = WindowSignOn;
  hooks.chooseDivision = SelectDivision;
}

}  // namespace zepa::broker
