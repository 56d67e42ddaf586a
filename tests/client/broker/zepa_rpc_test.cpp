// zepa-rpc against a real zepa-server: output, exit codes and the messages of failures.
#include <QProcess>
#include <QtTest>

#include "tests/client/broker/live_server.h"

namespace {

// Exit codes seen in these tests: 0 for a completed call, 1 for a command line that is refused
// with the usage text, 2 for a refusal by the server.
struct Outcome {
  int exitCode;
  QString out, err;
};

}  // namespace

// One server, started in initTestCase, serves all the test slots; each call to Rpc starts a new
// client process against it, so nothing carries over between calls on the client side.
class TestZepaRpc : public QObject {
  Q_OBJECT
  std::unique_ptr<LiveServer> server_;

  // With the default empty env the child inherits the environment of the test process; a non-empty
  // env replaces it entirely.
  Outcome Rpc(const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty()) p.setProcessEnvironment(env);
    p.start(ZEPA_RPC_PATH, args);
    if (!p.waitForFinished(60000)) p.kill();
    return {p.exitCode(), QString::fromLatin1(p.readAllStandardOutput()),
            QString::fromLatin1(p.readAllStandardError())};
  }
  // The connection options come first and rest follows unchanged, so a test may put further
  // options such as --division ahead of the procedure name.
  QStringList As(const char* user, const QStringList& rest = {}) {
    return QStringList{"--server", "127.0.0.1",
                       "--port",   QString::number(server_->process().port()),
                       "--access", server_->access(user),
                       "--verify", server_->verify(user)} +
           rest;
  }

 private slots:
  void initTestCase() { server_ = std::make_unique<LiveServer>(); }

  void printsTheResultLines() {
    Outcome o = Rpc(As("ZEPA,ADMIN", {"XWB IM HERE", "--version", "1.106"}));
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QString("1\n"));
    QVERIFY(o.err.isEmpty());

    o = Rpc(As("ZEPA,CLERK", {"--division", "500", "XUS DIVISION GET"}));
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out.split('\n').first(), QString("2"));
    // Three line ends: the first line "2" and two lines after it.
    QCOMPARE(o.out.count('\n'), 3);
  }

  // Parameters travel in the order given: the undefined-free literal is parameter 1.
  void parametersInOrder() {
    // No shell strips the quotes here, so the subscript reaches the program as "A" with its
    // quotes. --item takes two arguments, subscript and value.
    Outcome o = Rpc(As("ZEPA,CLERK", {"--division", "500", "XUS DIVISION SET", "--lit", "501",
                                      "--list", "--item", "\"A\"", "1"}));
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QString("1\n"));
    // The same value 501 sent as a reference is refused, which shows that the parameter's type
    // reaches the server along with its value.
    o = Rpc(As("ZEPA,CLERK", {"--division", "500", "XUS DIVISION SET", "--ref", "501"}));
    QCOMPARE(o.exitCode, 2);
    QVERIFY(o.err.contains("expects a literal as parameter 1."));
    QVERIFY(o.err.contains("M Error - Use ^XTER"));
  }

  void refusedSignOnExitsWith2() {
    QStringList args = As("ZEPA,ADMIN", {"XWB IM HERE"});
    // The element after --verify is its value; only that is replaced, so the access code stays
    // valid.
    args[args.indexOf("--verify") + 1] = "WRONG";
    Outcome o = Rpc(args);
    QCOMPARE(o.exitCode, 2);
    QVERIFY(o.out.isEmpty());
    QCOMPARE(o.err, QString("Error encountered.\r\nFunction was: sign-on\r\nError was: Sign-on was "
                            "not completed.\nInvalid Access/Verify Codes\n"));
  }

  void refusedContextExitsWith2() {
    Outcome o =
        Rpc(As("ZEPA,NOCONTEXT", {"--context", "SCMC ZEPA GUI WORKSTATION", "XWB IM HERE"}));
    QCOMPARE(o.exitCode, 2);
    QVERIFY(o.err.contains("SCMC ZEPA GUI WORKSTATION"));
    // The same context succeeds for another user, so the refusal above depends on the user and not
    // on the context name.
    QCOMPARE(
        Rpc(As("ZEPA,ADMIN", {"--context", "SCMC ZEPA GUI WORKSTATION", "XWB IM HERE"})).exitCode,
        0);
  }

  void codesFromTheEnvironment() {
    // Starts from the system environment because Rpc replaces the child's whole environment with
    // env.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZEPA_ACCESS", server_->access("ZEPA,ADMIN"));
    env.insert("ZEPA_VERIFY", server_->verify("ZEPA,ADMIN"));
    // As() is not used here, since it would put the codes on the command line.
    Outcome o = Rpc({"--server", "127.0.0.1", "--port", QString::number(server_->process().port()),
                     "XWB IM HERE"},
                    env);
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QString("1\n"));
  }

  void badArgumentsPrintUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("no procedure") << QStringList{"--server", "h", "--port",   "1",
                                                 "--access", "a", "--verify", "v"};
    QTest::newRow("no server") << QStringList{"--port", "1", "--access", "a", "--verify", "v", "P"};
    QTest::newRow("bad port") << QStringList{"--server", "h",        "--port", "x", "--access",
                                             "a",        "--verify", "v",      "P"};
    QTest::newRow("item without list") << QStringList{
        "--server", "h", "--port", "1", "--access", "a", "--verify", "v", "P", "--item", "S", "V"};
    QTest::newRow("item cut short")
        << QStringList{"--server", "h", "--port", "1",      "--access", "a",
                       "--verify", "v", "P",      "--list", "--item",   "S"};
    QTest::newRow("unknown option") << QStringList{
        "--server", "h", "--port", "1", "--access", "a", "--verify", "v", "P", "--what"};
  }
  void badArgumentsPrintUsage() {
    QFETCH(QStringList, args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Codes set in the environment of the test run must not stand in for missing options.
    env.remove("ZEPA_ACCESS");
    env.remove("ZEPA_VERIFY");
    Outcome o = Rpc(args, env);
    QCOMPARE(o.exitCode, 1);
    QVERIFY(o.err.startsWith("usage: zepa-rpc"));
  }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestZepaRpc)
#include "zepa_rpc_test.moc"
