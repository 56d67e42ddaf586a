// Single sign-on against a real zepa-server and real zepa-authproxy processes: proxies that time
// out, are cancelled, cannot be reached or hold the wrong key; consent to a mapping and the code
// sign-on that makes it; tokens used twice or too late; a proxy on this machine's own socket.
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <memory>

#include "client/broker/remote_call.h"
#include "client/broker/sso/auth_proxy.h"
#include "client/broker/sso/proxy_asking.h"
#include "client/broker/sso/single_signon.h"
#include "common/sso/peer_user.h"
#include "tests/support/qt/server_fixture.h"

using namespace zepa;
using broker::sso::PendingMappingToken;

namespace {

using Action = test::ScriptedDialogs::Action;

const QString kProxyName = QStringLiteral("ZEPA-PROXY");
const QString kTimeoutAnswer =
    QStringLiteral("-1^Unable to get response from AuthenicationProxy Server %1 before timeout.");

template <typename T = QLineEdit>
T* Field(QDialog& d, const char* name) {
  return d.findChild<T*>(name);
}

void Press(QDialog& d, const char* button) {
  Field<QPushButton>(d, button)->click();
}

// The countdown window closes by itself once its proxy answered or the time ran out.
void WaitsForItsProxy(QDialog& d) {
  QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 20000);
}

Action TypeCodes(const QString& access, const QString& verify) {
  return [=](QDialog& d) {
    QTest::keyClicks(Field(d, "accessCode"), access);
    QTest::keyClicks(Field(d, "verifyCode"), verify);
    Press(d, "btnOk");
  };
}

// This workstation account as the proxy names it.
QString ThisAccount() {
  return QString::fromStdString(sso::UserName(getuid())) + QLatin1Char('@') + kProxyName;
}

// A zepa-authproxy child process; killed when the object goes.
class Proxy {
 public:
  // `where` is "--tcp" (a loopback port of its own) or "--socket" with a path; the proxy serves
  // the servers on 127.0.0.1 unless `servers` names others.
  Proxy(const QString& key, const QStringList& where,
        const QStringList& servers = {"--allow-server", "127.0.0.1"}) {
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral(ZEPA_AUTHPROXY_PATH),
                   QStringList{"--key", key, "--name", kProxyName} + where + servers);
    if (!process_.waitForStarted()) qFatal("zepa-authproxy did not start");
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(10000)) qFatal("zepa-authproxy did not come up");
    QString line = QString::fromLatin1(process_.readLine()).trimmed();
    port_ = line.section(QLatin1Char(':'), -1).toInt();
  }
  ~Proxy() {
    process_.kill();
    process_.waitForFinished();
  }
  // The proxy's name in the server's list.
  QString name() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }
  int port() const { return port_; }

 private:
  QProcess process_;
  int port_ = 0;
};

QString NewKey(const QTemporaryDir& dir, const char* name) {
  QString path = dir.filePath(QString::fromLatin1(name));
  if (QProcess::execute(QStringLiteral(ZEPA_AUTHPROXY_PATH), {"--new-key", path}) != 0)
    qFatal("no proxy key");
  return path;
}

// A port that listens and never answers, and one where nothing listens.
QString SilentProxy(QTcpServer& server) {
  server.listen(QHostAddress::LocalHost);
  return QStringLiteral("127.0.0.1:") + QString::number(server.serverPort());
}
QString UnreachableProxy() {
  QTcpServer gone;
  gone.listen(QHostAddress::LocalHost);
  return QStringLiteral("127.0.0.1:") + QString::number(gone.serverPort());
}

}  // namespace

class SingleSignonTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString key_;
  std::unique_ptr<Proxy> proxy_;
  std::unique_ptr<test::ServerFixture> fixture_;

  // A server that names `proxies` and shares the key of the proxy started here.
  test::ServerFixture& Serve(const QStringList& proxies, QStringList extra = {}) {
    std::vector<std::string> args = {"--sso-proxies", proxies.join(',').toStdString(), "--sso-key",
                                     key_.toStdString()};
    for (const QString& a : extra) args.push_back(a.toStdString());
    fixture_ = std::make_unique<test::ServerFixture>(args);
    return *fixture_;
  }

  // Maps this workstation account to ZEPA,ADMIN: signed on with codes, the proxy's mapping
  // token is sent with "XUES TOKEN".
  void MapThisAccount(const QString& proxy) {
    auto& f = *fixture_;
    auto b = f.newBroker();
    b->setKernelLogIn(false);
    b->setPresetCodes(f.access("ZEPA,ADMIN") + ';' + f.verify("ZEPA,ADMIN"));
    b->setConnected(true);
    QString answer = broker::sso::TAPi(proxy, "127.0.0.1", f.server().port()).Ask();
    QCOMPARE(answer.section('^', 0, 0), QString("1"));
    QCOMPARE(broker::CallLines(*b, "XUES TOKEN", {answer.section('^', 2, 2)}), QStringList{"1"});
  }

  QString ServerLog() const {
    QFile log(QString::fromStdString(fixture_->server().logPath()));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }

  // The answer of the proxy for this account, asked directly.
  QString AskProxy(const QString& proxy) {
    return broker::sso::TAPi(proxy, "127.0.0.1", fixture_->server().port()).Ask();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    key_ = NewKey(dir_, "proxy.key");
    // Short enough for the proxy that never answers, long enough for a real one on a busy
    // machine.
    broker::sso::SetProxyTimeLimitMs(2000);
  }
  void init() {
    PendingMappingToken().clear();
    proxy_ = std::make_unique<Proxy>(key_, QStringList{"--tcp", "0"});
  }
  void cleanup() {
    QString problems = fixture_ ? fixture_->problems() : QString();
    fixture_.reset();
    proxy_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void theFirstProxyTimesOutAndTheSecondSignsOn() {
    QTcpServer silent;
    QString first = SilentProxy(silent);
    auto& f = Serve({first, proxy_->name()});
    MapThisAccount(proxy_->name());
    QStringList servers;
    for (int i = 0; i < 2; ++i)
      f.dialogs().onDialog("TfrmTimer", [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Timer Form"));
        servers << Field<QLabel>(d, "lblServer")->text();
        WaitsForItsProxy(d);
      });
    f.dialogs().onDialog("TfrmSignonMsg", [](QDialog& d) { Press(d, "btnClose"); });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QCOMPARE(f.broker().User().Line(1), QString("ZEPA,ADMIN"));
    QCOMPARE(servers, QStringList({"AP Server " + first, "AP Server " + proxy_->name()}));
    QCOMPARE(f.dialogs().dialogs, QStringList({"TfrmTimer", "TfrmTimer", "TfrmSignonMsg"}));
    QVERIFY(f.dialogs().texts().isEmpty());  // the timed-out proxy is forgotten
  }

  // Every proxy fails: one cancelled, one not reachable, one whose key the server does not
  // share. Each answer is listed, then the sign-on window follows.
  void allProxiesFailingListsEveryAnswerBeforeTheWindow() {
    QTcpServer silent;
    QString cancelled = SilentProxy(silent), gone = UnreachableProxy();
    QTemporaryDir otherDir;
    Proxy stranger(NewKey(otherDir, "other.key"), {"--tcp", "0"});
    auto& f = Serve({cancelled, gone, stranger.name()});
    f.dialogs().onDialog("TfrmTimer", [](QDialog& d) { Press(d, "Button1"); });
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmSignon", TypeCodes(f.access("ZEPA,ADMIN"), f.verify("ZEPA,ADMIN")));
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QCOMPARE(f.dialogs().texts(),
             QStringList{"Unable to Login via ESSO  " + kTimeoutAnswer.arg(cancelled).mid(3) +
                         "    " + "Could not launch or connect to AuthProxy on Server " + gone +
                         "    " + "The proxy's request could not be verified.    "});
  }

  // Consent, then a code sign-on maps the account once; the next sign-on needs no codes.
  void consentMapsTheAccountAtTheNextCodeSignOn() {
    auto& f = Serve({proxy_->name()});
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmConfirmMapping", [](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("Confirm Mapping"));
      QCOMPARE(Field<QLabel>(d, "lblNTName")->text(), ThisAccount());
      QVERIFY(Field<QPushButton>(d, "btnNO")->isDefault());
      Press(d, "btnYES");
    });
    f.dialogs().onDialog("TfrmSignon", TypeCodes(f.access("ZEPA,ADMIN"), f.verify("ZEPA,ADMIN")));
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QCOMPARE(f.dialogs().texts(),
             QStringList{"Your NT account has been mapped to your Orvik account - you will not be "
                         "prompted for Orvik signon information for this system in the future"});
    QVERIFY(PendingMappingToken().isEmpty());
    QCOMPARE(ServerLog().count(ThisAccount() + " mapped to user "), 1);

    f.broker().setConnected(false);
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmSignonMsg", [](QDialog& d) { Press(d, "btnClose"); });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QCOMPARE(f.broker().User().Line(1), QString("ZEPA,ADMIN"));
    QCOMPARE(f.dialogs().dialogs.count("TfrmSignon"), 1);
    QCOMPARE(ServerLog().count(ThisAccount() + " mapped to user "), 1);
  }

  void saidNoTheSignOnWindowFollowsAndNothingIsMapped() {
    auto& f = Serve({proxy_->name()});
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmConfirmMapping", [](QDialog& d) { Press(d, "btnNO"); });
    f.dialogs().onDialog("TfrmSignon", TypeCodes(f.access("ZEPA,ADMIN"), f.verify("ZEPA,ADMIN")));
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QVERIFY(f.dialogs().texts().isEmpty());
    QCOMPARE(AskProxy(proxy_->name()).section('^', 0, 0), QString("1"));
  }

  // A YES whose sign-on was cancelled is forgotten: the next sign-on's NO maps nothing.
  void aCancelledYesIsForgottenAndANoMapsNothing() {
    auto& f = Serve({proxy_->name()});
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmConfirmMapping", [](QDialog& d) { Press(d, "btnYES"); });
    f.dialogs().onDialog("TfrmSignon", [](QDialog& d) { d.reject(); });
    try {
      f.broker().setConnected(true);
    } catch (const EBrokerError&) {
    }
    QVERIFY(!f.broker().Connected());
    QVERIFY(PendingMappingToken().isEmpty());
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmConfirmMapping", [](QDialog& d) { Press(d, "btnNO"); });
    f.dialogs().onDialog("TfrmSignon", TypeCodes(f.access("ZEPA,ADMIN"), f.verify("ZEPA,ADMIN")));
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QVERIFY(f.dialogs().texts().isEmpty());
    QCOMPARE(ServerLog().count(ThisAccount() + " mapped to user "), 0);
    QCOMPARE(AskProxy(proxy_->name()).section('^', 0, 0), QString("1"));
  }

  // YES, then codes that must be changed: the account is mapped once the new code is set.
  void aYesMapsAfterAnExpiredCodeIsChanged() {
    auto& f = Serve({proxy_->name()});
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmConfirmMapping", [](QDialog& d) { Press(d, "btnYES"); });
    f.dialogs().onDialog("TfrmSignon",
                         TypeCodes(f.access("ZEPA,EXPIRED"), f.verify("ZEPA,EXPIRED")));
    f.dialogs().onDialog("TfrmVCEdit", [](QDialog& d) {
      d.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&d));
      for (const char* field : {"edtNewVC", "edtConfirmVC"}) {
        Field(d, field)->setFocus();
        QTest::keyClicks(Field(d, field), "NEWCODE#2027");
      }
      Press(d, "btnOK");
    });
    f.broker().setConnected(true);
    QVERIFY(f.broker().Connected());
    QVERIFY2(f.dialogs().texts().contains(
                 "Your NT account has been mapped to your Orvik account - you will not be "
                 "prompted for Orvik signon information for this system in the future"),
             qPrintable(f.dialogs().texts().join('|')));
    QCOMPARE(ServerLog().count(ThisAccount() + " mapped to user "), 1);
  }

  void aTokenIsRefusedWhenUsedTwice() {
    auto& f = Serve({proxy_->name()});
    MapThisAccount(proxy_->name());
    QString answer = AskProxy(proxy_->name());
    QCOMPARE(answer.section('^', 0, 0), QString("0"));
    QCOMPARE(answer.section('^', 3, 3), ThisAccount());
    f.signOn(f.broker(), "ZEPA,CLERK", "500");
    QString token = answer.section('^', 2, 2);
    QVERIFY(!broker::CallLines(f.broker(), "XUES SIGNON SETUP", {token}).value(2).isEmpty());
    QCOMPARE(broker::CallLines(f.broker(), "XUES GET SIGNON DETAILS").value(1),
             QString("ZEPA,ADMIN"));
    QVERIFY(broker::CallLines(f.broker(), "XUES SIGNON SETUP", {token}).value(2).isEmpty());
    QCOMPARE(broker::CallLines(f.broker(), "XUES GET SIGNON DETAILS").value(0), QString("0"));
    QVERIFY(!ServerLog().contains(token));  // tokens are never logged
  }

  void aTokenIsRefusedWhenUsedTooLate() {
    auto& f = Serve({proxy_->name()}, {"--sso-token-life", "0"});
    MapThisAccount(proxy_->name());
    f.dialogs().onDialog("TfrmTimer", WaitsForItsProxy);
    f.dialogs().onDialog("TfrmSignon", [](QDialog& d) { Press(d, "btnCancel"); });
    try {
      f.broker().setConnected(true);
      QFAIL("signed on with an expired token");
    } catch (const EBrokerError& e) {
      QCOMPARE(e.ErrorCode(), 20004);
    }
    QCOMPARE(f.dialogs().texts(),
             QStringList{"Error Encountered during ESSO Signon: Signon Setup via Proxy failed - "
                         "token not accepted"});
  }

  // A proxy named like this machine is reached on its local socket; a quiet broker waits for
  // it without the countdown window.
  void aProxyNamedLikeThisMachineIsReachedLocally() {
    QString socket = dir_.filePath("proxy.socket");
    qputenv("ZEPA_AUTHPROXY_SOCKET", socket.toLocal8Bit());
    Proxy local(key_, {"--socket", socket});
    QString machine = broker::sso::ComputerName().toUpper();
    auto& f = Serve({machine});
    MapThisAccount(machine);
    f.broker().setShowErrorMsgs(semQuiet);
    f.dialogs().onDialog("TfrmSignonMsg", [](QDialog& d) { Press(d, "btnClose"); });
    f.broker().setConnected(true);
    qunsetenv("ZEPA_AUTHPROXY_SOCKET");
    QVERIFY(f.broker().Connected());
    QCOMPARE(f.broker().User().Line(1), QString("ZEPA,ADMIN"));
    QCOMPARE(f.dialogs().dialogs, QStringList{"TfrmSignonMsg"});
  }

  // zepa-rpc signs on through this machine's proxy: refused until the account is mapped, mapped
  // by one run with codes, then signed on without them.
  void zepaRpcSignsOnThroughThisMachinesProxy() {
    QString socket = dir_.filePath("proxy.socket");
    Proxy local(key_, {"--socket", socket});
    auto& f = Serve({broker::sso::ComputerName()});
    auto rpc = [&](const QStringList& codes) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("ZEPA_AUTHPROXY_SOCKET", socket);
      p.setProcessEnvironment(env);
      p.start(ZEPA_RPC_PATH, QStringList{"--server", "127.0.0.1", "--port",
                                         QString::number(f.server().port()), "--single-sign-on"} +
                                 codes + QStringList{"XUS GET USER INFO"});
      if (!p.waitForFinished(30000)) p.kill();
      return std::pair{p.exitCode(),
                       QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    auto [code, out] = rpc({});
    QCOMPARE(code, 2);
    QCOMPARE(out, "zepa-rpc: no server user is mapped to " +
                      QString::fromStdString(sso::UserName(getuid())) + '@' + kProxyName +
                      "; sign on once with --access and --verify as well to map it\n");
    std::tie(code, out) =
        rpc({"--access", f.access("ZEPA,ADMIN"), "--verify", f.verify("ZEPA,ADMIN")});
    QCOMPARE(code, 0);
    QCOMPARE(out.section('\n', 1, 1), QString("ZEPA,ADMIN"));
    std::tie(code, out) = rpc({});
    QCOMPARE(code, 0);
    QCOMPARE(out.section('\n', 1, 1), QString("ZEPA,ADMIN"));
    QVERIFY(ServerLog().contains("signed on by token for " + ThisAccount()));
  }

  // The proxy serves the servers it is told of only, so it cannot be sent to ask anywhere, not
  // even on this machine.
  void theProxyAsksOnlyServersItServes() {
    auto& f = Serve({proxy_->name()});
    QCOMPARE(broker::sso::TAPi(proxy_->name(), "10.1.2.3", 9250).Ask(),
             QString("-4^This proxy does not serve the server 10.1.2.3,9250."));
    const QString port = QString::number(f.server().port());
    Proxy one(key_, {"--tcp", "0"}, {"--allow-server", "127.0.0.1," + port});
    QCOMPARE(AskProxy(one.name()).section('^', 0, 0), QString("1"));
    QCOMPARE(broker::sso::TAPi(one.name(), "127.0.0.1", 9).Ask(),
             QString("-4^This proxy does not serve the server 127.0.0.1,9."));
    Proxy none(key_, {"--tcp", "0"}, {});
    QCOMPARE(AskProxy(none.name()),
             QString("-4^This proxy does not serve the server 127.0.0.1,") + port + ".");
  }

  // One account's idle connections cannot take every place: past eight it is told to wait, and
  // its places come back as its connections close.
  void oneAccountCannotHoldEveryConnection() {
    Serve({proxy_->name()});
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 8; ++i) {
      idle.push_back(std::make_unique<QTcpSocket>());
      idle.back()->connectToHost(QHostAddress::LocalHost, quint16(proxy_->port()));
      QVERIFY(idle.back()->waitForConnected());
    }
    QCOMPARE(broker::sso::TAPi(proxy_->name(), "10.1.2.3", 9250).Ask(),
             QString("-5^Too many connections from this account at once; try again in a "
                     "moment."));
    idle.clear();
    QTRY_COMPARE(broker::sso::TAPi(proxy_->name(), "10.1.2.3", 9250).Ask(),
                 QString("-4^This proxy does not serve the server 10.1.2.3,9250."));
  }

  // Servers are asked side by side: requests to one that never answers do not hold up a request
  // to a server that does.
  void aSilentServerHoldsUpNobody() {
    Serve({proxy_->name()});
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<broker::sso::ProxyAsking>> waiting;
    for (int i = 0; i < 3; ++i)
      waiting.push_back(std::make_unique<broker::sso::ProxyAsking>(
          std::make_shared<broker::sso::TAPi>(proxy_->name(), "127.0.0.1", silent.serverPort()),
          "preset"));
    std::vector<QTcpSocket*> held;
    while (held.size() < 3) {
      QVERIFY2(silent.hasPendingConnections() || silent.waitForNewConnection(10000),
               qPrintable(QString::number(held.size())));
      held.push_back(silent.nextPendingConnection());
    }
    QCOMPARE(AskProxy(proxy_->name()).section('^', 0, 0), QString("1"));
  }

  // A workstation that connects and sends nothing holds up nobody else; the proxy would wait
  // five seconds for its request.
  void aSilentWorkstationHoldsUpNobody() {
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, quint16(proxy_->port()));
    QVERIFY(idle.waitForConnected());
    broker::sso::ProxyAsking asking(
        std::make_shared<broker::sso::TAPi>(proxy_->name(), "10.1.2.3", 9250), "preset");
    QVERIFY(asking.wait(std::chrono::milliseconds(4000)));
    QCOMPARE(asking.take(), QString("-4^This proxy does not serve the server 10.1.2.3,9250."));
  }

  // An asking given up on (time limit, Cancel) is not killed: its call is cancelled, it closes
  // its connection and ends by itself, and what the proxy says afterwards is never read.
  void anAbandonedAskingEndsByItself() {
    QTcpServer proxy;
    QString name = SilentProxy(proxy);
    auto asking = std::make_unique<broker::sso::ProxyAsking>(
        std::make_shared<broker::sso::TAPi>(name, "127.0.0.1", 9250), "preset");
    QVERIFY(proxy.waitForNewConnection(10000));
    QTcpSocket* peer = proxy.nextPendingConnection();
    QTRY_VERIFY(peer->canReadLine());
    QCOMPARE(peer->readAll(), QByteArray("127.0.0.1,9250\n"));
    QCOMPARE(asking->take(), QString("preset"));
    asking.reset();
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
  }

  void proxyNamesAreComparedWhole_data() {
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<bool>("same");
    QTest::newRow("case") << "ws01"
                          << "WS01" << true;
    QTest::newRow("longer name") << "WS010"
                                 << "WS01" << false;
    QTest::newRow("shorter name") << "WS0"
                                  << "WS01" << false;
    QTest::newRow("domain") << "ws01.example.org"
                            << "WS01" << true;
    QTest::newRow("port") << "WS01:9260"
                          << "ws01" << true;
    QTest::newRow("empty") << ""
                           << "WS01" << false;
  }
  void proxyNamesAreComparedWhole() {
    QFETCH(QString, proxy);
    QFETCH(QString, computer);
    QFETCH(bool, same);
    QCOMPARE(broker::sso::IsThisComputer(proxy, computer), same);
  }
};

QTEST_MAIN(SingleSignonTest)
#include "single_signon_test.moc"
