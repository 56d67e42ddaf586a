/*
 * Signs a connected broker on to the server, through the window or silently, and holds the steps
 * that the window can share. SignOn puts the caller's settings aside, picks the way, and turns a
 * false result into a call of OnFailedLogin and a raised error. The silent way asks for the
 * sign-on state, sends the codes, settles the division and then reads the user's details. Results
 * go into the outcome fields of LogIn and into User, which are not put back afterwards.
 */
#include "client/broker/signon.h"

#include <algorithm>

#include "client/broker/broker.h"
#include "client/broker/broker_ui.h"
#include "client/broker/piece.h"
#include "client/broker/remote_call.h"

namespace zepa::broker {
namespace {

// A line missing from a short or empty reply reads as an empty text, so callers can test lines
// without checking the size first.
QString Line(const QStringList& lines, int i) {
  return lines.value(i);
}

// Puts aside the broker members that the sign-on changes and puts them back when it ends.
class SavedMembers {
 public:
  // The copies are taken before both clear flags go on for the sign-on's own calls; the other
  // order would save the changed flags. Param is a QObject and cannot be copied as a value, so its
  // contents go through Assign.
  explicit SavedMembers(TRPCBroker& b)
      : b_(b),
        procedure_(b.RemoteProcedure()),
        version_(b.RpcVersion()),
        results_(b.Results()),
        clearParameters_(b.ClearParameters()),
        clearResults_(b.ClearResults()),
        kernelLogIn_(b.KernelLogIn()),
        access_(b.LogIn().AccessCode),
        verify_(b.LogIn().VerifyCode),
        mode_(b.LogIn().Mode),
        division_(b.LogIn().Division),
        appHandle_(b.LogIn().AppHandle),
        promptDivision_(b.LogIn().PromptDivision) {
    param_.Assign(b.Param());
    b.setClearParameters(true);
    b.setClearResults(true);
  }
  // Runs on a normal return and on a throw alike. UserNumber, ErrorText, HasDivisions and
  // DivisionList are left out, so the caller can still read the outcome.
  ~SavedMembers() {
    b_.setClearParameters(clearParameters_);
    b_.setClearResults(clearResults_);
    b_.Param().Assign(param_);
    b_.setRemoteProcedure(procedure_);
    b_.setRpcVersion(version_);
    b_.setResults(results_);
    b_.setKernelLogIn(kernelLogIn_);
    TOrvikLogin& login = b_.LogIn();
    login.AccessCode = access_;
    login.VerifyCode = verify_;
    login.Mode = mode_;
    login.Division = division_;
    login.AppHandle = appHandle_;
    login.PromptDivision = promptDivision_;
  }
  SavedMembers(const SavedMembers&) = delete;
  SavedMembers& operator=(const SavedMembers&) = delete;

 private:
  TRPCBroker& b_;
  TParams param_;
  QString procedure_, version_;
  QStringList results_;
  bool clearParameters_, clearResults_, kernelLogIn_;
  QString access_, verify_;
  TLoginMode mode_;
  QString division_, appHandle_;
  bool promptDivision_;
};

// The user chooses from the lines of "XUS DIVISION GET" and the choice is sent; false when
// none was chosen. A choice the server refuses sets "Invalid Division" and still counts.
bool ChooseFrom(TRPCBroker& b, const QStringList& divisionLines) {
  const auto& choose = BrokerUi().chooseDivision;
  // With no chooser installed the item stays empty, which counts as no choice.
  QString item = choose ? choose(divisionLines) : QString();
  if (item.isEmpty()) return false;
  QString station = StationOf(item);
  if (SetDivision(b, station))
    b.User().setLine(3, station);
  else
    b.LogIn().ErrorText = QStringLiteral("Invalid Division");
  return true;
}

// Why "XUS AV CODE" refused the codes.
QString RefusalText(const QStringList& av) {
  QString why;
  if (Line(av, 2) == QLatin1String("1"))
    why = QStringLiteral("Expired Verify Code");
  else if (Line(av, 0) != QLatin1String("0"))
    why = Line(av, 3);
  return why.isEmpty() ? QStringLiteral("Invalid Access/Verify Codes") : why;
}

bool SilentSignOnSteps(TRPCBroker& b) {
  TOrvikLogin& login = b.LogIn();
  QStringList setup = SignonSetup(b);
  if (setup.size() > 5 && setup[5] == QLatin1String("1")) {
    ReadUserInfo(b);
    return true;
  }

  QStringList av;
  bool accepted = false;
  switch (login.Mode) {
    case lmAVCodes:
      av = CallLines(b, QStringLiteral("XUS AV CODE"),
                     {EncipherText(login.AccessCode + QLatin1Char(';') + login.VerifyCode)});
      // Compared as text: an empty line and "0" are refused, while "57" sorts after "0" and is
      // accepted.
      accepted = QString::compare(Line(av, 0), QLatin1String("0")) > 0;
      break;
    case lmAppHandle:
      av = CallLines(b, QStringLiteral("XUS AV CODE"), {login.AppHandle});
      // Compared as a number: a line that is not one reads as 0 and is refused.
      accepted = Line(av, 0).toDouble() > 0;
      break;
    case lmNTToken:
      break;
  }
  // An expired verify code must be changed first, which needs the window.
  if (Line(av, 2) == QLatin1String("1")) accepted = false;
  if (!accepted) {
    login.ErrorText = RefusalText(av);
    return false;
  }
  login.UserNumber = Line(av, 0);

  QStringList divisions = CallLines(b, QStringLiteral("XUS DIVISION GET"));
  // A missing or non-numeric count reads as 0, and the sign-on goes on without a division.
  if (Line(divisions, 0).toInt() > 0) {
    login.DivisionList = divisions;
    login.HasDivisions = true;
    if (login.PromptDivision) {
      if (!ChooseFrom(b, divisions)) {
        login.ErrorText = QStringLiteral("Invalid Division");
        return false;
      }
    } else if (!login.Division.isEmpty()) {
      // A refused station from the settings ends the sign-on, whereas a refused choice in
      // ChooseFrom only leaves its error text.
      if (!SetDivision(b, login.Division)) {
        login.ErrorText = QStringLiteral("Invalid Division");
        return false;
      }
    } else {
      login.ErrorText = QStringLiteral("No Division Selected");
      return false;
    }
  }
  ReadUserInfo(b);
  return true;
}

bool SilentSignOn(TRPCBroker& b) {
  TOrvikLogin& login = b.LogIn();
  login.DivisionList.clear();
  login.HasDivisions = false;
  login.UserNumber.clear();
  try {
    return SilentSignOnSteps(b);
  } catch (const std::exception& e) {
    // The exception becomes a plain false, so SignOn has one failure path; a reason already noted
    // goes before the exception's text.
    if (login.ErrorText.isEmpty()) login.ErrorText = QString::fromUtf8(e.what());
    return false;
  }
}

}  // namespace

void SignOn(TRPCBroker& broker) {
  // Declared first so that it is undone last: OnFailedLogin still sees the codes that were tried,
  // and changes it makes to the saved settings do not outlast this call.
  SavedMembers saved(broker);
  TOrvikLogin& login = broker.LogIn();
  if (!broker.PresetCodes().isEmpty()) {
    login.AccessCode = broker.PresetCodes().section(QLatin1Char(';'), 0, 0);
    login.VerifyCode = broker.PresetCodes().section(QLatin1Char(';'), 1, 1);
    login.Mode = lmAVCodes;
    broker.setKernelLogIn(false);
  }
  // With KernelLogIn set and no window installed the result is false; the silent way is not tried
  // instead.
  bool signedOn = broker.KernelLogIn() ? BrokerUi().windowSignOn && BrokerUi().windowSignOn(broker)
                                       : SilentSignOn(broker);
  if (signedOn) return;
  if (login.OnFailedLogin) login.OnFailedLogin(login);
  throw NetError(QStringLiteral("sign-on"), kSignonFailedCode);
}

QStringList SignonSetup(TRPCBroker& broker) {
  return CallLines(broker, QStringLiteral("XUS SIGNON SETUP"));
}

void ReadUserInfo(TRPCBroker& broker) {
  try {
    QStringList lines = CallLines(broker, QStringLiteral("XUS GET USER INFO"));
    // An empty reply leaves the User lines as they were; a shorter one empties the lines it lacks.
    if (lines.isEmpty()) return;
    for (int i = 0; i < TOrvikUser::kLines; ++i) broker.User().setLine(i, Line(lines, i));
  } catch (const EBrokerError&) {
  }
}

void ReadBrokerInfo(TRPCBroker& broker) {
  try {
    ApplyBrokerInfo(broker, Line(CallLines(broker, QStringLiteral("XWB GET BROKER INFO")), 0));
  } catch (const EBrokerError& e) {
    ShowMessage(QStringLiteral("A problem was encountered getting Broker information.  ") +
                e.Message());
  }
}

void ApplyBrokerInfo(TRPCBroker& broker, const QString& line0) {
  bool ok = false;
  int seconds = line0.toInt(&ok);
  // The factor 450 is 45 percent of a second in milliseconds, so two intervals fit into the
  // server's time: 180 seconds give 81000 ms. For 14 or less, or no number, the interval stays as
  // it is.
  if (ok && seconds > 14) broker.setKeepAliveInterval(seconds * 10 * 45);
}

bool ChooseDivision(TRPCBroker& broker) {
  QStringList lines = CallLines(broker, QStringLiteral("XUS DIVISION GET"));
  // Having no divisions counts as success, since there is nothing to choose.
  if (Line(lines, 0).toInt() <= 0) return true;
  return ChooseFrom(broker, lines);
}

bool SetDivision(TRPCBroker& broker, const QString& station) {
  return Line(CallLines(broker, QStringLiteral("XUS DIVISION SET"), {station}), 0) ==
         QLatin1String("1");
}

DivisionChoices DivisionItems(const QStringList& divisionLines) {
  DivisionChoices choices;
  int n = std::min<int>(Line(divisionLines, 0).toInt(), int(divisionLines.size()) - 1);
  QString defaultItem;
  for (int i = 1; i <= n; ++i) {
    const QString& record = divisionLines[i];
    // A record "7^NORTH^500^1" gives "(500) NORTH", and its fourth piece marks it as the default.
    QString item = QLatin1Char('(') + Piece(record, 3) + QStringLiteral(") ") + Piece(record, 2);
    if (Piece(record, 4) == QLatin1String("1")) defaultItem = item;
    choices.items << item;
  }
  choices.items.sort(Qt::CaseInsensitive);
  // Sorting moves the items, so the default is remembered by its text and its position looked up
  // only now.
  if (!defaultItem.isEmpty()) choices.defaultIndex = int(choices.items.indexOf(defaultItem));
  return choices;
}

QString StationOf(const QString& item) {
  // For "(500) NORTH" the brackets are at 0 and 4, which gives "500". The first pair is the one
  // DivisionItems wrote, so brackets in the name do no harm.
  qsizetype open = item.indexOf(QLatin1Char('('));
  qsizetype close = item.indexOf(QLatin1Char(')'), open + 1);
  if (open < 0 || close < 0) return {};
  return item.mid(open + 1, close - open - 1);
}

}  // namespace zepa::broker
