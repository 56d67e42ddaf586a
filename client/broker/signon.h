// Signing a broker on to the server, and the steps of it that the sign-on window shares.
#pragma once

#include <QString>
#include <QStringList>

class TRPCBroker;

namespace zepa::broker {

// Signs the broker on; its connect calls this right after opening the connection. Param,
// RemoteProcedure, RpcVersion, Results, ClearParameters, ClearResults, KernelLogIn and the
// settings of LogIn are put back afterwards. PresetCodes, when set, sign on silently with those
// codes. KernelLogIn runs BrokerUi().windowSignOn (failing without one), else the silent
// sign-on with LogIn. On failure OnFailedLogin of LogIn is called and EBrokerError 20004
// "Sign-on was not completed." is raised, LogIn().ErrorText saying why.
void SignOn(TRPCBroker& broker);

// "XUS SIGNON SETUP": line 0 server, 1 volume, 2 UCI, 3 port, 5 sign-on state.
QStringList SignonSetup(TRPCBroker& broker);
// "XUS GET USER INFO" into User; a failure is ignored.
void ReadUserInfo(TRPCBroker& broker);
// "XWB GET BROKER INFO" and the keep-alive interval from it; a failure is shown and the
// sign-on goes on.
void ReadBrokerInfo(TRPCBroker& broker);
// The interval rule: line 0 read as seconds T above 14 makes the interval T x 450 ms.
void ApplyBrokerInfo(TRPCBroker& broker, const QString& line0);

// The division choice of the window path: "XUS DIVISION GET"; with divisions the user chooses
// through BrokerUi().chooseDivision and the choice is sent. False when none was chosen.
bool ChooseDivision(TRPCBroker& broker);
// "XUS DIVISION SET" with the station number; true when the server answered "1".
bool SetDivision(TRPCBroker& broker, const QString& station);

// The items of the division window built from the lines of "XUS DIVISION GET": one
// "(" + station + ") " + name per division, sorted, and the position of the user's default.
struct DivisionChoices {
  QStringList items;
  int defaultIndex = -1;
};
DivisionChoices DivisionItems(const QStringList& divisionLines);
// The station number of an item: its text between "(" and ")".
QString StationOf(const QString& item);

}  // namespace zepa::broker
