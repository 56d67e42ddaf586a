// Signing on against a real zepa-server: the silent sign-on of each fixture user, every refusal
// with its ErrorText, divisions, and the seam of the sign-on window.
#include <QtTest>

#include "client/broker/broker_ui.h"
#include "client/broker/signon.h"
#include "common/cipher.h"
#include "tests/client/broker/live_server.h"

namespace {

// Connects and returns the error the connect raised.
std::optional<EBrokerError> ConnectError(TRPCBroker& b) {
  try {
    b.setConnected(true);
  } catch (const EBrokerError& e) {
    return e;
  }
  // An empty result only says that nothing was raised. A quiet broker, or one with an OnNetError
  // handler, also raises nothing when its sign-on fails.
  return std::nullopt;
}

}  // namespace

// One server process serves every slot, so its log keeps growing from test to test. Counts taken
// from the log are therefore compared with a baseline and never with a fixed number. Each slot
// makes its own brokers.
class TestBrokerSignon : public QObject {
  Q_OBJECT
  std::unique_ptr<LiveServer> server_;

 private slots:
  void initTestCase() { server_ = std::make_unique<LiveServer>(); }
  // The hooks are global and some capture a slot's locals by reference, so they must go before the
  // next slot runs. windowSignOnWithoutItsWindowFails also relies on finding no hook.
  void cleanup() { BrokerUi() = {}; }

  void silentSignOnRestoresTheBrokerMembers() {
    auto b = server_->Broker("ZEPA,ADMIN");
    b->setKernelLogIn(true);  // preset codes sign on silently all the same
    // The start value is true, so false shows below whether the caller's setting came back or just
    // the default. "209" does the same against the start version "0".
    b->setClearParameters(false);
    b->Param()[0].setKind(TParamType::literal);
    b->Param()[0].setValue("mine");
    b->setRemoteProcedure("MINE");
    b->setRpcVersion("209");
    b->setConnected(true);
    QVERIFY(b->Connected());
    QCOMPARE(b->User().Line(1), QString("ZEPA,ADMIN"));
    QCOMPARE(b->LogIn().UserNumber, b->User().Line(0));
    QVERIFY(!b->LogIn().HasDivisions);
    QCOMPARE(b->KeepAliveInterval(), TRPCBroker::kKeepAliveStart);
    QVERIFY(b->RPCBErrMsg().isEmpty());
    // What the caller had set is back, and the codes did not stay in LogIn.
    QVERIFY(b->KernelLogIn());
    QVERIFY(!b->ClearParameters());
    QCOMPARE(b->Param()[0].Value(), QString("mine"));
    QCOMPARE(b->RemoteProcedure(), QString("MINE"));
    QCOMPARE(b->RpcVersion(), QString("209"));
    QVERIFY(b->LogIn().AccessCode.isEmpty());
    QVERIFY(b->LogIn().VerifyCode.isEmpty());
  }

  // Each row is one run of refusedSignOn. ZEPA,CLERK has two divisions, so this user fails both
  // when no division is named and when the named station, 999, is not among them.
  void refusedSignOn_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("wrongVerify");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("errorText");
    QTest::newRow("wrong codes") << "ZEPA,ADMIN" << true << ""
                                 << "Invalid Access/Verify Codes";
    QTest::newRow("expired") << "ZEPA,EXPIRED" << false << ""
                             << "Expired Verify Code";
    QTest::newRow("no division") << "ZEPA,CLERK" << false << ""
                                 << "No Division Selected";
    QTest::newRow("unknown division") << "ZEPA,CLERK" << false << "999"
                                      << "Invalid Division";
  }
  void refusedSignOn() {
    QFETCH(QString, user);
    QFETCH(bool, wrongVerify);
    QFETCH(QString, division);
    QFETCH(QString, errorText);
    auto b = server_->Broker(user.toLatin1().constData());
    // Replaces the codes Broker() has just set: the access code is a real one and only the verify
    // code is wrong.
    if (wrongVerify) b->setPresetCodes(server_->access("ZEPA,ADMIN") + ";WRONG");
    b->LogIn().Division = division;
    int failedLogins = 0;
    b->LogIn().OnFailedLogin = [&](TOrvikLogin&) { ++failedLogins; };
    // Taken before the connect, once every earlier session has logged its end. Otherwise a late
    // farewell from another test's broker could be counted as this one's.
    int goodbyes = server_->GoodbyesWhenSettled(0);

    auto e = ConnectError(*b);
    // QVERIFY leaves the slot when it fails, so the lines below dereference e only when it holds
    // an error.
    QVERIFY(e);
    QCOMPARE(e->ErrorCode(), 20004);
    QCOMPARE(e->CodeText(), QString("Sign-on was not completed."));
    QCOMPARE(b->LogIn().ErrorText, errorText);
    QCOMPARE(b->RPCBErrMsg(), e->Message() + "\n" + errorText);
    QCOMPARE(failedLogins, 1);
    QVERIFY(!b->Connected());
    QTRY_COMPARE(server_->SessionsSaidGoodbye(), goodbyes + 1);  // the connection was closed
  }

  void divisionFromLogIn() {
    auto b = server_->Broker("ZEPA,CLERK");
    b->LogIn().Division = "501";
    b->setConnected(true);
    QVERIFY(b->LogIn().HasDivisions);
    // The first line of the list is the number of divisions that follow, not a division.
    QCOMPARE(b->LogIn().DivisionList.value(0), QString("2"));
    QCOMPARE(b->User().Line(3).section('^', 2, 2), QString("501"));
  }

  void promptedDivision() {
    QStringList offered;
    BrokerUi().chooseDivision = [&](const QStringList& lines) {
      offered = lines;
      auto choices = zepa::broker::DivisionItems(lines);
      // The answer has to be an item as it was offered, such as "(501) ZEPA NORTH", so the station
      // is matched and the whole item returned.
      for (const QString& item : choices.items)
        if (zepa::broker::StationOf(item) == "501") return item;
      return QString();
    };
    auto b = server_->Broker("ZEPA,CLERK");
    b->LogIn().PromptDivision = true;
    b->setConnected(true);
    QCOMPARE(offered, b->LogIn().DivisionList);
    QCOMPARE(b->User().Line(3).section('^', 2, 2), QString("501"));

    // An empty answer to the prompt ends as "Invalid Division"; "No Division Selected" is the text
    // when no division was named and nobody was asked.
    BrokerUi().chooseDivision = [](const QStringList&) { return QString(); };
    auto none = server_->Broker("ZEPA,CLERK");
    none->LogIn().PromptDivision = true;
    auto e = ConnectError(*none);
    QVERIFY(e && e->ErrorCode() == 20004);
    QCOMPARE(none->LogIn().ErrorText, QString("Invalid Division"));
  }

  void windowSignOnWithoutItsWindowFails() {
    auto b = server_->Broker();  // KernelLogIn true, no preset codes, no window hook
    auto e = ConnectError(*b);
    QVERIFY(e);
    QCOMPARE(e->ErrorCode(), 20004);
    // No ErrorText was set on this path, so the message has no second line as the other refusals
    // do.
    QCOMPARE(b->RPCBErrMsg(), e->Message());
  }

  // The window path runs through the hook; its calls go through the broker being connected.
  void windowSignOnHook() {
    const QString codes = server_->access("ZEPA,ADMIN") + ";" + server_->verify("ZEPA,ADMIN");
    // Goes through a whole sign-on in order: setup, codes, user information, broker information,
    // division. The result tells the connect whether the user is signed on, so each step that
    // fails returns false at once.
    BrokerUi().windowSignOn = [&](TRPCBroker& b) {
      if (zepa::broker::SignonSetup(b).size() < 6) return false;
      b.setRemoteProcedure("XUS AV CODE");
      b.Param()[0].setKind(TParamType::literal);
      // The access and verify codes travel as one enciphered text, joined by a semicolon.
      b.Param()[0].setValue(QString::fromLatin1(zepa::Encipher(codes.toStdString())));
      QStringList av;
      b.CallToList(av);
      if (av.value(0) == "0") return false;
      zepa::broker::ReadUserInfo(b);
      zepa::broker::ReadBrokerInfo(b);
      return zepa::broker::ChooseDivision(b);
    };
    auto b = server_->Broker();
    b->setConnected(true);
    QVERIFY(b->Connected());
    QCOMPARE(b->User().Line(1), QString("ZEPA,ADMIN"));
    // The interval is 450 times the number the server gives: 180 makes 81000.
    QCOMPARE(b->KeepAliveInterval(), 180 * 450);  // the server's broker information

    // A hook that gives up can leave its reason in ErrorText, which then becomes the second line
    // of RPCBErrMsg.
    BrokerUi().windowSignOn = [](TRPCBroker& b) {
      b.LogIn().ErrorText = "User Cancelled Login Process";
      return false;
    };
    auto cancelled = server_->Broker();
    auto e = ConnectError(*cancelled);
    QVERIFY(e && e->ErrorCode() == 20004);
    QCOMPARE(cancelled->RPCBErrMsg(), e->Message() + "\nUser Cancelled Login Process");
  }

  void failureIsReportedInsteadOfRaised() {
    auto quiet = server_->Broker("ZEPA,EXPIRED");
    // With semQuiet the failure shows only in Connected() and RPCBErrMsg, so the connect needs no
    // try block here.
    quiet->setShowErrorMsgs(semQuiet);
    quiet->setConnected(true);
    QVERIFY(!quiet->Connected());
    QVERIFY(quiet->RPCBErrMsg().endsWith("\nExpired Verify Code"));
    // A call on a broker that cannot connect returns nothing and raises nothing.
    quiet->setRemoteProcedure("XWB IM HERE");
    QCOMPARE(quiet->CallToString(), QString());

    auto handled = server_->Broker("ZEPA,EXPIRED");
    int reports = 0;
    // ShowErrorMsgs still has its start value, semRaise, yet the handler is called in place of the
    // raise; an exception would escape the slot.
    handled->OnNetError = [&](TRPCBroker& b) {
      ++reports;
      // Inside the lambda QVERIFY leaves only the handler, so the report is counted before it.
      QVERIFY(b.RPCBErrMsg().contains("Sign-on was not completed."));
    };
    handled->setConnected(true);
    QCOMPARE(reports, 1);
    QVERIFY(!handled->Connected());
  }
};

// No window is ever opened, so an application without a GUI is enough. The include below brings in
// the moc output that a Q_OBJECT class declared in a .cpp file needs.
QTEST_GUILESS_MAIN(TestBrokerSignon)
#include "broker_signon_test.moc"
