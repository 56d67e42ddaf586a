#include "client/app/start_up.h"

#include "client/broker/signon/install_broker_ui.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/reports/error_report.h"
#include "client/ui/dialogs.h"
#include "client/ui/help.h"

namespace zepa::app {

void PrepareApplication() {
  ui::SetApplicationTitle(QStringLiteral("Teamwell"));
  ui::SetHelpFile(QStringLiteral("Zepa.hlp"));
  broker::InstallBrokerUi();
  InstallDataDictWidgets();
  InstallErrorReport();
}

}  // namespace zepa::app
