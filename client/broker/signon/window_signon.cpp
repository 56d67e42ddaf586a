#include "client/broker/signon/window_signon.h"

#include <QApplication>
#include <QMainWindow>
#include <QScopeGuard>

#include "client/broker/broker.h"
#include "client/broker/signon.h"
#include "client/broker/signon/signon_form.h"
#include "client/broker/sso/single_signon.h"
#include "client/ui/dialogs.h"

namespace zepa::broker {
namespace {

// The sign-on window comes up in front of a restored main window, not behind a minimised one.
void RestoreMainWindows() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && (w->isMinimized() || w->isHidden())) w->showNormal();
}

}  // namespace

bool WindowSignOn(TRPCBroker& broker) {
  RestoreMainWindows();
  // A mapping token belongs to the sign-on in which the user agreed to it: one left from an
  // earlier sign-on (cancelled, or its codes never accepted) maps nothing now or later.
  sso::PendingMappingToken().clear();
  const auto forget = qScopeGuard([] { sso::PendingMappingToken().clear(); });
  TfrmSignon window(broker);
  QStringList setup = SignonSetup(broker);
  window.showServer(setup);
  QString state = setup.value(5);
  bool success = setup.size() > 5 && state == QLatin1String("1");  // signed on already
  if (state == QLatin1String("-1")) success = sso::TrySingleSignOn(broker, setup);
  if (!success) {
    window.loadIntro();
    ui::Exec(window);
    success = window.signedOn();
  }
  if (!success) return false;
  ReadUserInfo(broker);
  ReadBrokerInfo(broker);
  if (!ChooseDivision(broker)) {
    broker.LogIn().ErrorText = QStringLiteral("Failed to select Division");
    return false;
  }
  return true;
}

}  // namespace zepa::broker
