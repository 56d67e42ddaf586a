/*
 * Builds the device lister for choosing a report printer, with the selection left to M code in its
 * screen.
 */
#include "client/reports/printer_lister.h"

#include "client/datadict/lister.h"
#include "client/session/shell.h"
#include "common/dd_numbers.h"

namespace zepa::reports {

TFMLister* NewPrinterLister(QObject* parent) {
  auto* lister = new TFMLister(parent);
  lister->setObjectName(QStringLiteral("lstPrinter"));
  lister->setRPCBroker(&session::Broker());
  lister->FileNumber = dd_numbers::device::kFile;
  lister->Number = QStringLiteral("20");
  // The naked reference ^(1) depends on the entry's global node having been referenced last. A
  // subtype named "P-OTHER" passes, "C-VT100" does not.
  lister->Screen = QStringLiteral(
      "IF $P($G(^(1)),U)'[\"SLAVE\" N SCX S SCX=$P($G(^%ZIS(2,+$G(^(\"SUBTYPE\")),0)),U) IF "
      "($E(SCX,1,2)=\"P-\")!($E(SCX,1,3)=\"PK-\")");
  return lister;
}

}  // namespace zepa::reports
