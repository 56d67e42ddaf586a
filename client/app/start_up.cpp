#include "client/app/start_up.h"

#include <QApplication>

#include "client/broker/signon/install_broker_ui.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/ui/fonts.h"
#include "client/ui/help.h"

namespace zepa::app {

void PrepareApplication() {
  QApplication::setFont(ui::FormFont());
  ui::SetHelpFile(QStringLiteral("Zepa.hlp"));
  broker::InstallBrokerUi();
  InstallDataDictWidgets();
}

}  // namespace zepa::app
