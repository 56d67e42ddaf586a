// Calls through TRPCBroker against a real zepa-server: parameters, results, server errors,
// contexts, shared connections and the rules that keep or drop the connection.
#include <QtTest>

#include "client/broker/broker_connections.h"
#include "tests/client/broker/live_server.h"

namespace connections = zepa::broker::connections;

class TestBrokerCalls : public QObject {
  Q_OBJECT
  std::unique_ptr<LiveServer> server_;
  std::unique_ptr<TRPCBroker> b_;  // ZEPA,CLERK in division 500

  QString Entry() const { return "127.0.0.1:" + QString::number(server_->process().port()); }

  QStringList Run(TRPCBroker& b, const QString& procedure) {
    b.setRemoteProcedure(procedure);
    b.Call();
    return b.Results();
  }

 private slots:
  void initTestCase() { server_ = std::make_unique<LiveServer>(); }
  void init() {
    b_ = server_->Broker("ZEPA,CLERK");
    b_->LogIn().Division = "500";
    b_->setConnected(true);
  }
  void cleanup() { b_.reset(); }

  void literalParameterTravels() {
    b_->Param()[0].setKind(TParamType::literal);
    b_->Param()[0].setValue("501");
    QCOMPARE(Run(*b_, "XUS DIVISION SET"), QStringList{"1"});
    QCOMPARE(b_->Param().Count(), 0);  // cleared after the call
    // Undefined slots are left out: the literal arrives as the first parameter.
    b_->Param()[2].setKind(TParamType::literal);
    b_->Param()[2].setValue("999");
    QCOMPARE(Run(*b_, "XUS DIVISION SET"), QStringList{"0"});
  }

  // A list parameter's quoted subscripts reach the server: a lock taken by one session holds
  // off another until it is released.
  void listParameterTravels() {
    auto lock = [](TRPCBroker& b, const char* mode, const char* timeout) {
      b.Param()[0].setKind(TParamType::list);
      b.Param()[0].Mult().setItem("\"NODE\"", "^SCTM(404.51,1)");
      b.Param()[0].Mult().setItem("\"LOCKMODE\"", mode);
      b.Param()[0].Mult().setItem("\"TIMEOUT\"", timeout);
      b.setRemoteProcedure("SC LOCK/UNLOCK NODE");
      return b.CallToString();
    };
    auto other = server_->Broker("ZEPA,ADMIN");
    QVERIFY(b_->CreateContext("SCMC ZEPA GUI WORKSTATION"));
    QVERIFY(other->CreateContext("SCMC ZEPA GUI WORKSTATION"));
    QCOMPARE(lock(*b_, "1", "10"), QString("1"));
    // An empty value travels as 0x01: no wait. The refusal names the holder.
    QCOMPARE(lock(*other, "1", ""), QString("0^ZEPA,CLERK"));
    QCOMPARE(lock(*b_, "0", "10"), QString("1"));
    QCOMPARE(lock(*other, "1", "0"), QString("1"));
  }

  // A refusal comes in the reply's first header segment.
  void refusalInTheHeaderIsAnError() {
    b_->Param()[0].setKind(TParamType::literal);
    b_->Param()[0].setValue("SC ZEPA SETUP");
    b_->setRemoteProcedure("SC KEY CHECK");  // needs the application context, not yet open
    try {
      b_->Call();
      QFAIL("no error");
    } catch (const EBrokerError& e) {
      QCOMPARE(e.Message(), QString("Remote procedure not registered to application."));
      QCOMPARE(e.FunctionText(), QString("Error Returned"));
      QCOMPARE(e.ErrorCode(), 0);
    }
    QVERIFY(b_->Connected());
    b_->setShowErrorMsgs(semQuiet);
    b_->setRemoteProcedure("SC KEY CHECK");
    QCOMPARE(b_->CallToString(), QString());
    QCOMPARE(b_->RPCBErrMsg(), QString("Remote procedure not registered to application."));
  }

  void serverErrorRaises20002AndClearsParam() {
    b_->Param()[0].setKind(TParamType::reference);
    b_->Param()[0].setValue("501");
    b_->setRemoteProcedure("XUS DIVISION SET");
    try {
      b_->Call();
      QFAIL("no error");
    } catch (const EBrokerError& e) {
      QCOMPARE(e.ErrorCode(), 20002);
      QCOMPARE(e.CodeText(), QString("M Error - Use ^XTER"));
      QCOMPARE(e.FunctionText(),
               QString("Remote procedure 'XUS DIVISION SET' expects a literal as parameter 1."));
      QCOMPARE(b_->RPCBErrMsg(), e.Message());
    }
    QCOMPARE(b_->Param().Count(), 0);
    QVERIFY(b_->Results().isEmpty());
    QVERIFY(b_->Connected());
    QCOMPARE(Run(*b_, "XWB IM HERE"), QStringList{"1"});
  }

  void clearResultsOffKeepsEveryCallsLines() {
    b_->setClearResults(false);
    Run(*b_, "XWB IM HERE");
    QCOMPARE(Run(*b_, "XUS DIVISION GET").size(), 1 + 3);
    QCOMPARE(b_->Results().first(), QString("1"));
  }

  void callForms() {
    b_->setRemoteProcedure("XUS GET USER INFO");
    QString text = b_->CallToText();
    QVERIFY(text.contains("\r\n"));
    b_->setRemoteProcedure("XUS GET USER INFO");
    QCOMPARE(b_->CallToString(), text);
    QStringList list{"replaced"};
    b_->setRemoteProcedure("XUS GET USER INFO");
    b_->CallToList(list);
    QCOMPARE(list.size(), 8);
    QCOMPARE(list.join("\r\n"), text);
  }

  void callConnectsFirstAndKeepsTheCallersParameters() {
    auto b = server_->Broker("ZEPA,ADMIN");
    b->Param()[0].setKind(TParamType::literal);
    b->Param()[0].setValue("500");
    QCOMPARE(Run(*b, "XUS DIVISION SET"), QStringList{"0"});  // the admin has no divisions
    QVERIFY(b->Connected());
  }

  void contexts() {
    QVERIFY(b_->CreateContext("SCMC ZEPA GUI WORKSTATION"));
    QVERIFY(!b_->CreateContext("NO SUCH CONTEXT"));
    auto refused = server_->Broker("ZEPA,NOCONTEXT");
    QVERIFY(!refused->CreateContext("SCMC ZEPA GUI WORKSTATION"));
    QVERIFY(refused->Connected());
  }

  // CreateContext's temporary broker is a second user of the connection: it leaves without
  // closing it, and the last broker to leave says goodbye.
  void sharedConnectionClosesWithTheLastBroker() {
    QCOMPARE(connections::Entries(), QStringList{Entry()});
    int goodbyes = server_->GoodbyesWhenSettled(1), begun = server_->SessionsBegun();
    QVERIFY(b_->CreateContext("SCMC ZEPA GUI WORKSTATION"));
    QCOMPARE(connections::Entries(), QStringList{Entry()});
    QCOMPARE(Run(*b_, "XWB IM HERE"), QStringList{"1"});
    QCOMPARE(server_->SessionsSaidGoodbye(), goodbyes);
    b_->setConnected(false);
    QVERIFY(connections::Entries().isEmpty());
    QTRY_COMPARE(server_->SessionsSaidGoodbye(), goodbyes + 1);
    QCOMPARE(server_->SessionsBegun(), begun);
  }

  // Two brokers that each opened a connection to the same server are not sharing one.
  void ownConnectionsToOneServerCloseOnTheirOwn() {
    auto other = server_->Broker("ZEPA,ADMIN");
    other->setConnected(true);
    QCOMPARE(connections::Entries(), QStringList({Entry(), Entry()}));
    int goodbyes = server_->GoodbyesWhenSettled(2);
    other.reset();
    QTRY_COMPARE(server_->SessionsSaidGoodbye(), goodbyes + 1);
    QCOMPARE(Run(*b_, "XWB IM HERE"), QStringList{"1"});
  }

  void sameServerTextKeepsTheConnection() {
    int begun = server_->SessionsBegun();
    b_->setServer("127.0.0.1");
    QVERIFY(b_->Connected());
    QCOMPARE(Run(*b_, "XWB IM HERE"), QStringList{"1"});
    QCOMPARE(server_->SessionsBegun(), begun);
    b_->setServer("localhost");
    QVERIFY(!b_->Connected());
  }

  void overLongParameterRaisesBeforeSending() {
    QString before = server_->Log();
    b_->Param()[0].setKind(TParamType::literal);
    b_->Param()[0].setValue(QString(999, 'x'));
    b_->setRemoteProcedure("XUS DIVISION SET");
    try {
      b_->Call();
      QFAIL("no error");
    } catch (const EBrokerError& e) {
      QCOMPARE(e.ErrorCode(), 10040);
      QVERIFY(e.FunctionText().startsWith("Param[0]"));
    }
    QCOMPARE(b_->Param().Count(), 0);
    QVERIFY(b_->Connected());
    QCOMPARE(Run(*b_, "XWB IM HERE"), QStringList{"1"});
    QCOMPARE(server_->Log(), before);  // the server saw nothing amiss
  }

  void keepAliveLeavesTheCallersMembers() {
    b_->setClearParameters(false);
    b_->setClearResults(false);
    b_->Param()[0].setKind(TParamType::list);
    b_->Param()[0].Mult().setItem("A", "1");
    b_->setRemoteProcedure("XUS DIVISION GET");
    b_->setRpcVersion("209");
    b_->setResults({"earlier"});
    b_->KeepAliveTick();
    QVERIFY(!b_->ClearParameters());
    QCOMPARE(b_->Param()[0].Mult().Item("A"), QString("1"));
    QCOMPARE(b_->RemoteProcedure(), QString("XUS DIVISION GET"));
    QCOMPARE(b_->RpcVersion(), QString("209"));
    QCOMPARE(b_->Results(), QStringList{"earlier"});
  }

  // The keep-alive goes one interval after the last call, not one interval after the timer
  // started: a call made in between puts it off. It shows as the clearing of the failed call's
  // RPCBErrMsg, which every call clears first.
  void keepAliveGoesOneIntervalAfterTheLastCall() {
    const int interval = 400;
    b_->setShowErrorMsgs(semQuiet);
    b_->setKeepAliveInterval(interval);
    QElapsedTimer sinceCall;
    QTimer::singleShot(interval / 2, this, [&] {
      Run(*b_, "ZZ NO SUCH THING");
      sinceCall.start();
    });
    QTRY_VERIFY(sinceCall.isValid());
    QVERIFY(!b_->RPCBErrMsg().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(b_->RPCBErrMsg().isEmpty(), 10 * interval);
    QCOMPARE_GE(sinceCall.elapsed(), interval);
    QVERIFY(b_->Connected());
  }

  // Text travels in Windows-1252 both ways: the server's answer quotes the name it was sent.
  void typographicTextTravelsBothWays() {
    const QString name =
        QString::fromUtf8("ZZ \u20ac \u201equoted\u201c \u2013 \u2018x\u2019 \u00e9\u2026");
    b_->setRemoteProcedure(name);
    try {
      b_->Call();
      QFAIL("no error");
    } catch (const EBrokerError& e) {
      QCOMPARE(e.FunctionText(), "Remote procedure '" + name + "' doesn't exist on the server.");
    }
    QVERIFY(b_->Connected());
  }

  // A character outside the set is refused before anything is sent, naming it and where it is;
  // the connection is kept.
  void characterOutsideTheSetIsRefusedNamingIt() {
    const QString smile = QString::fromUtf8("\u263a"), face = QString::fromUtf8("\U0001F600");
    QString before = server_->Log();
    struct Case {
      QString procedure, value, error;
    } cases[] = {
        {"XUS DIVISION SET", "ok " + smile,
         "Param[0] holds \"" + smile +
             "\", a character the server's character set (Windows-1252) does not have"},
        {"XUS " + face, "500",
         "RemoteProcedure holds \"" + face +
             "\", a character the server's character set (Windows-1252) does not have"},
    };
    for (const Case& c : cases) {
      b_->Param()[0].setKind(TParamType::literal);
      b_->Param()[0].setValue(c.value);
      b_->setRemoteProcedure(c.procedure);
      try {
        b_->Call();
        QFAIL("no error");
      } catch (const EBrokerError& e) {
        QCOMPARE(e.ErrorCode(), 10022);
        QCOMPARE(e.FunctionText(), c.error);
      }
      QCOMPARE(b_->Param().Count(), 0);
      QVERIFY(b_->Connected());
    }
    QCOMPARE(server_->Log(), before);
    QCOMPARE(Run(*b_, "XWB IM HERE"), QStringList{"1"});
  }
};

QTEST_GUILESS_MAIN(TestBrokerCalls)
#include "broker_calls_test.moc"
