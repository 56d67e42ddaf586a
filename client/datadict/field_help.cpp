/*
 * Asks the server for one field's help and displays the answer. ShowHelp fetches into CurrentHelp
 * and then displays it; FetchHelp alone returns the entry and leaves CurrentHelp and the inherited
 * help list untouched.
 */
#include "client/datadict/field_help.h"

#include <QVariant>

#include "client/datadict/ddr_params.h"

TFMHelp::TFMHelp(QObject* parent) : TFMAccess(parent) {}

std::vector<TFMAccess::Required> TFMHelp::RequiredProperties() const {
  return {{FileNumber.isEmpty(), " File Number"}, {FieldNumber.isEmpty(), " Field Number"}};
}

void TFMHelp::BuildParams() {
  // Both checks throw, so a refused call leaves the broker's procedure and parameters unwritten by
  // this method.
  CheckBrokerLink();
  CheckRequiredProperties();
  if (HelpFlags.isEmpty()) HelpFlags = QStringLiteral("?");
  TRPCBroker& broker = StartCall(QStringLiteral("DDR GET DD HELP"));
  zepa::datadict::ListParam p(broker.Param()[0]);
  p.Set(QStringLiteral("FILE"), FileNumber);
  p.Set(QStringLiteral("FIELD"), FieldNumber);
  p.Set(QStringLiteral("FLAGS"), HelpFlags);
}

std::shared_ptr<TFMHelpObj> TFMHelp::FetchHelp() {
  DiscardErrors();
  BuildParams();
  RPCBroker()->Call();
  const QStringList lines = RPCBroker()->Results();
  std::shared_ptr<TFMHelpObj> help;
  for (int at = 0; at < lines.size() - 1;) {
    const QString& header = lines[++at];
    if (header == QLatin1String("[END_diHELP]")) break;
    help = ReadHelpEntry(lines, at, header);
  }
  return help;
}

void TFMHelp::ShowHelp() {
  CurrentHelp = FetchHelp();
  if (CurrentHelp) DisplayHelp();
}

void TFMHelp::DisplayHelp() {
  if (!CurrentHelp) return;
  // The panel gets only the first help line, or empty text when there is none; ShowInPanel instead
  // leaves the panel alone in that case.
  if (DisplayPanel)
    DisplayPanel->setProperty("text", CurrentHelp->HelpLines.value(0));
  else
    CurrentHelp->Show();
}

void TFMHelp::ShowInPanel(const TFMHelpObj* help) {
  if (DisplayPanel && help && !help->HelpLines.isEmpty())
    DisplayPanel->setProperty("text", help->HelpLines.first());
}

void TFMHelp::ClearPanel() {
  if (DisplayPanel) DisplayPanel->setProperty("text", QString());
}
