// zepa-rpc against a real zepa-server: output, exit codes and the messages of failures.
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "tests/client/broker/live_server.h"

namespace {

// Runs the zepa-rpc program as a child process against one live server and checks its exit code,
// output and error text. As supplies the server address and a user's codes, Script adds the
// division, the context and a script on standard input, and both end in Rpc, which starts the
// child and gathers an Outcome. The tests share server_, which has to exist before As is called
// because the port and codes come from it. Across the tests 0 means success, 1 refused arguments
// or scripts, 2 a refusal by the server and 3 results that could not be written.
struct Outcome {
  int exitCode;
  QString out, err;
};

}  // namespace

class TestZepaRpc : public QObject {
  Q_OBJECT
  std::unique_ptr<LiveServer> server_;

  // Runs the child to its end and collects what it left. An empty env lets the child inherit this
  // process's environment, and a non-empty outputFile takes standard output away from the pipe, so
  // Outcome::out is then empty.
  Outcome Rpc(const QStringList& args, const QProcessEnvironment& env = {},
              const QByteArray& input = {}, const QString& outputFile = {}) {
    QProcess p;
    if (!env.isEmpty()) p.setProcessEnvironment(env);
    if (!outputFile.isEmpty()) p.setStandardOutputFile(outputFile);
    p.start(ZEPA_RPC_PATH, args);
    p.write(input);
    // Closing the channel gives the child end of file once the input is written; a script read
    // with "--script -" would otherwise wait for more lines.
    p.closeWriteChannel();
    // The limit of 60 seconds keeps a child that hangs from blocking the whole test run.
    if (!p.waitForFinished(60000)) p.kill();
    return {p.exitCode(), QString::fromLatin1(p.readAllStandardOutput()),
            QString::fromLatin1(p.readAllStandardError())};
  }
  // Puts the connection options first and rest after them, so rest can hold further options, the
  // procedure name and its parameters. Each option is followed directly by its value, which
  // refusedSignOnExitsWith2 relies on.
  QStringList As(const char* user, const QStringList& rest = {}) {
    return QStringList{"--server", "127.0.0.1",
                       "--port",   QString::number(server_->process().port()),
                       "--access", server_->access(user),
                       "--verify", server_->verify(user)} +
           rest;
  }
  // A script read from standard input by the clerk, in the application's context.
  Outcome Script(const QByteArray& script, const QStringList& options = {}) {
    return Rpc(As("ZEPA,CLERK", QStringList{"--division", "500", "--context",
                                            "SCMC ZEPA GUI WORKSTATION", "--script", "-"} +
                                    options),
               {}, script);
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
    // The reply has three lines, "2" and two more, each ended by a newline; hence the count of 3
    // below.
    QCOMPARE(o.out.split('\n').first(), QString("2"));
    QCOMPARE(o.out.count('\n'), 3);
  }

  // Parameters travel in the order given: the undefined-free literal is parameter 1.
  void parametersInOrder() {
    Outcome o = Rpc(As("ZEPA,CLERK", {"--division", "500", "XUS DIVISION SET", "--lit", "501",
                                      "--list", "--item", "\"A\"", "1"}));
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QString("1\n"));
    // The same value 501 now goes as a reference, so only the kind of parameter differs from the
    // accepted call above.
    o = Rpc(As("ZEPA,CLERK", {"--division", "500", "XUS DIVISION SET", "--ref", "501"}));
    QCOMPARE(o.exitCode, 2);
    QVERIFY(o.err.contains("expects a literal as parameter 1."));
    QVERIFY(o.err.contains("M Error - Use ^XTER"));
  }

  void refusedSignOnExitsWith2() {
    QStringList args = As("ZEPA,ADMIN", {"XWB IM HERE"});
    // Overwrites the element after "--verify". The access code stays valid, so the verify code
    // alone causes the refusal.
    args[args.indexOf("--verify") + 1] = "WRONG";
    Outcome o = Rpc(args);
    QCOMPARE(o.exitCode, 2);
    QVERIFY(o.out.isEmpty());
    // The whole text is compared, which also fixes the mixed line ends: "\r\n" after the first two
    // lines and "\n" after the others.
    QCOMPARE(o.err, QString("Error encountered.\r\nFunction was: sign-on\r\nError was: Sign-on was "
                            "not completed.\nInvalid Access/Verify Codes\n"));
  }

  void refusedContextExitsWith2() {
    Outcome o =
        Rpc(As("ZEPA,NOCONTEXT", {"--context", "SCMC ZEPA GUI WORKSTATION", "XWB IM HERE"}));
    QCOMPARE(o.exitCode, 2);
    QVERIFY(o.err.contains("SCMC ZEPA GUI WORKSTATION"));
    // The same context and procedure succeed for another user, which shows that the refusal above
    // depends on the user and not on the context's name.
    QCOMPARE(
        Rpc(As("ZEPA,ADMIN", {"--context", "SCMC ZEPA GUI WORKSTATION", "XWB IM HERE"})).exitCode,
        0);
  }

  void codesFromTheEnvironment() {
    // Starts from the full system environment because setProcessEnvironment replaces everything
    // the child would inherit, not just the two variables added here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZEPA_ACCESS", server_->access("ZEPA,ADMIN"));
    env.insert("ZEPA_VERIFY", server_->verify("ZEPA,ADMIN"));
    // As is not used here, since it would pass the codes as options and the variables would go
    // untested.
    Outcome o = Rpc({"--server", "127.0.0.1", "--port", QString::number(server_->process().port()),
                     "XWB IM HERE"},
                    env);
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QString("1\n"));
  }

  // A selection job belongs to the session that built it: only one session can build and file.
  void aScriptBuildsAndFilesASelectionJobInOneSession() {
    // The server's date form is the year less 1700 followed by month and day: 15 March 2024 gives
    // 324 and "0315", so 3240315.
    const QDate today = QDate::currentDate();
    const QByteArray date =
        QByteArray::number(today.year() - 1700) + today.toString("MMdd").toLatin1();
    // EVANS [5] and EVERS [6] have no assignment; EMPTY TEAM [4] gives primary care.
    const QByteArray script =
        "# open the job, send two patients, file them\n"
        "SC BLD PAT LIST --lit '\"[Start]\"'\n"
        "\n"
        "SC BLD PAT LIST --lit ${1}^5\n"
        "  SC BLD PAT LIST --lit \"${-2}^6\"\n"
        "SC FILE PAT TM ASGN --list --item '\"JOB\"' ${1} --item '\"TEAM\"' 4 "
        "--item '\"DATE\"' " +
        date + " --item '\"TYPE\"' 1 --item '\"RESTRICT\"' 1\n";
    Outcome o = Script(script);
    QCOMPARE(o.exitCode, 0);
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
    const QStringList lines = o.out.split('\n');
    // Three calls with a heading and one line make 6, the last with a heading and two lines makes
    // 3, and the empty piece after the final newline is the tenth.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[0], QString("### 1 SC BLD PAT LIST (1 line)"));
    // The job number differs from run to run, so it is only checked to be a positive number;
    // toLongLong gives 0 for text that is no number.
    QVERIFY(lines[1].toLongLong() > 0);
    QCOMPARE(lines.mid(2, 4), (QStringList{"### 2 SC BLD PAT LIST (1 line)", "1",
                                           "### 3 SC BLD PAT LIST (1 line)", "1"}));
    // The server's count of patients filed, skipped and of how many.
    QCOMPARE(lines.mid(6), (QStringList{"### 4 SC FILE PAT TM ASGN (2 lines)", "1", "2^^0^2", ""}));
  }

  // The run stops at the failing call and names it; what ran before is printed.
  void aBrokerErrorEndsTheRunNamingTheCall() {
    Outcome o = Script("XWB IM HERE\nXUS DIVISION SET --ref 501\nXWB IM HERE\n");
    QCOMPARE(o.exitCode, 2);
    QCOMPARE(o.out, QString("### 1 XWB IM HERE (1 line)\n1\n"));
    QVERIFY2(o.err.startsWith("zepa-rpc: call 2 (line 2) \"XUS DIVISION SET\" failed:\n"),
             qPrintable(o.err));
    QVERIFY(o.err.contains("expects a literal as parameter 1."));
  }

  void jsonGivesOneObjectPerCall() {
    Outcome o = Script("XWB IM HERE\nXUS DIVISION GET\n", {"--json"});
    QCOMPARE(o.exitCode, 0);
    // Skipping empty parts drops the piece after the last newline, so the size equals the number
    // of objects.
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    // Comparing whole objects also fails on an extra key, or if "call" were a string instead of a
    // number.
    QCOMPARE(first,
             (QJsonObject{{"call", 1}, {"procedure", "XWB IM HERE"}, {"lines", QJsonArray{"1"}}}));
    QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    QCOMPARE(second["call"].toInt(), 2);
    QCOMPARE(second["lines"].toArray().size(), 3);
    QCOMPARE(second["lines"].toArray().first().toString(), QString("2"));
  }

  // A script that cannot run is refused before anything is sent, naming its line.
  void aFaultyScriptIsRefusedNamingTheLine_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");
    QTest::newRow("open quote") << QByteArray("XWB IM HERE\nX --lit 'a\n")
                                << "line 2: a quote (') is not closed";
    QTest::newRow("open reference")
        << QByteArray("XWB IM HERE\nX --lit ${1\n") << "line 2: a reference (${) is not closed";
    QTest::newRow("no earlier call")
        << QByteArray("X --lit ${-1}\n") << "line 1: ${-1} names no earlier call";
    // The line "A" is call 1 and this one is call 2, so ${2} points at the call being built, which
    // has no result yet.
    QTest::newRow("itself") << QByteArray("A\nX --lit ${2}\n")
                            << "line 2: ${2} names no earlier call";
    QTest::newRow("bad piece") << QByteArray("A\nX --lit ${1^0}\n")
                               << "line 2: ${1^0} is not a reference";
    QTest::newRow("no name") << QByteArray("--lit 1\n")
                             << "line 1: the line does not begin with a procedure name";
    QTest::newRow("bad option") << QByteArray("A\n\nX --item S V\n")
                                << "line 3: \"--item\" is not a parameter here";
  }
  void aFaultyScriptIsRefusedNamingTheLine() {
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    // Compared again after the run: an unchanged count shows that the faulty script did not even
    // begin a session.
    const int begun = server_->SessionsBegun();
    Outcome o = Script(script);
    QCOMPARE(o.exitCode, 1);
    QVERIFY(o.out.isEmpty());
    QVERIFY2(o.err.startsWith("zepa-rpc: - " + message), qPrintable(o.err));
    QCOMPARE(server_->SessionsBegun(), begun);
  }

  // Output that cannot be written is a failure, not a silent success.
  void resultsThatCannotBeWrittenFail() {
    // Writes to /dev/full fail for lack of space. The device is missing on some systems, so the
    // test is skipped there.
    if (!QFile::exists("/dev/full")) QSKIP("no /dev/full");
    Outcome o = Rpc(As("ZEPA,ADMIN", {"XWB IM HERE"}), {}, {}, "/dev/full");
    QCOMPARE(o.exitCode, 3);
    QCOMPARE(o.err,
             QString("zepa-rpc: the results could not be written: No space left on device\n"));
  }

  void badArgumentsPrintUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("no procedure") << QStringList{"--server", "h", "--port",   "1",
                                                 "--access", "a", "--verify", "v"};
    QTest::newRow("no server") << QStringList{"--port", "1", "--access", "a", "--verify", "v", "P"};
    QTest::newRow("bad port") << QStringList{"--server", "h",        "--port", "x", "--access",
                                             "a",        "--verify", "v",      "P"};
    // "--item" is only accepted after "--list", and the next row shows that it needs both a
    // subscript and a value.
    QTest::newRow("item without list") << QStringList{
        "--server", "h", "--port", "1", "--access", "a", "--verify", "v", "P", "--item", "S", "V"};
    QTest::newRow("item cut short")
        << QStringList{"--server", "h", "--port", "1",      "--access", "a",
                       "--verify", "v", "P",      "--list", "--item",   "S"};
    QTest::newRow("unknown option") << QStringList{
        "--server", "h", "--port", "1", "--access", "a", "--verify", "v", "P", "--what"};
    QTest::newRow("script and procedure") << QStringList{
        "--server", "h", "--port", "1", "--access", "a", "--verify", "v", "--script", "-", "P"};
  }
  void badArgumentsPrintUsage() {
    QFETCH(QStringList, args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Codes set in the environment of whoever runs the tests could stand in for missing options,
    // so both are removed.
    env.remove("ZEPA_ACCESS");
    env.remove("ZEPA_VERIFY");
    Outcome o = Rpc(args, env);
    QCOMPARE(o.exitCode, 1);
    QVERIFY(o.err.startsWith("usage: zepa-rpc"));
  }
};

// Needs no display, since the tests only start processes and compare text.
QTEST_GUILESS_MAIN(TestZepaRpc)
#include "zepa_rpc_test.moc"
