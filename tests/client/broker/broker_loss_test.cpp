// A server that goes away: the call or keep-alive that finds out reports it and leaves the
// broker disconnected, and the next call connects and signs on again.
#include <QtTest>

#include <csignal>

#include "client/broker/broker_ui.h"
#include "client/broker/signon.h"
#include "tests/client/broker/live_server.h"

// Each test starts with a broker that signed on to a server which has since been killed, so its
// first use of the connection is what meets the loss.
class TestBrokerLoss : public QObject {
  Q_OBJECT
  std::unique_ptr<LiveServer> server_;
  std::unique_ptr<TRPCBroker> b_;

 private slots:
  void init() {
    server_ = std::make_unique<LiveServer>();
    b_ = server_->Broker("ZEPA,ADMIN");
    b_->setConnected(true);
    // SIGKILL cannot be caught, so the server ends without any closing exchange.
    server_->process().Kill(SIGKILL);
  }
  void cleanup() {
    b_.reset();
    server_.reset();
    // The hooks are shared by all tests, and one captures a local list by reference; left in place
    // it would dangle.
    BrokerUi() = {};
  }

  void callDisconnectsAndTheNextCallReconnects() {
    b_->setRemoteProcedure("XWB IM HERE");
    try {
      b_->Call();
      QFAIL("no error");
    } catch (const EBrokerError& e) {
      // The loss can show as an ended connection or as a socket error, so either is accepted.
      QVERIFY2(e.FunctionText() == "connection lost" ||
                   (e.ErrorCode() >= 10050 && e.ErrorCode() <= 10058),
               qPrintable(e.Message()));
    }
    QVERIFY(!b_->Connected());
    server_->process().Restart();
    // Read again, so that the test does not rely on the restarted server keeping its port.
    b_->setListenerPort(server_->process().port());
    b_->setRemoteProcedure("XWB IM HERE");
    b_->Call();
    QCOMPARE(b_->Results(), QStringList{"1"});
    QVERIFY(b_->Connected());
  }

  void keepAliveTimerReportsTheLoss() {
    QStringList reported;
    b_->OnKeepAliveError = [&](TRPCBroker&, const QString& message) { reported << message; };
    b_->setKeepAliveInterval(20);
    // Waiting here runs the event loop, without which the keep-alive timer would not fire.
    QTRY_VERIFY(!reported.isEmpty());
    QVERIFY(reported.first().startsWith("Error encountered.\r\nFunction was: "));
    QVERIFY(!b_->Connected());
  }

  void brokerInformationFailureIsShownAndSignOnGoesOn() {
    QStringList shown;
    BrokerUi().showMessage = [&](const QString& text) { shown << text; };
    zepa::broker::ReadBrokerInfo(*b_);
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith(
        "A problem was encountered getting Broker information.  Error encountered.\r\n"));
    // With no answer from the server, the interval stays at its starting value.
    QCOMPARE(b_->KeepAliveInterval(), TRPCBroker::kKeepAliveStart);
  }
};

QTEST_GUILESS_MAIN(TestBrokerLoss)
#include "broker_loss_test.moc"
