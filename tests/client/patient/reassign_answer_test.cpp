// How the reassignment window reads the filing call's answer: only a count the server gave
// is a filing; an empty, one-line or malformed answer is a failure, and a refusal of a
// background filing sends the picks back.
#include <QtTest>

#include "client/patient/reassign_answer.h"

using zepa::patient::ReadReassignmentAnswer;
using zepa::patient::ReassignmentAnswer;

// Table-driven: each row gives the answer's lines and the expected outcome, processed count and
// message, and one test body compares all three.
class ReassignAnswerTest : public QObject {
  Q_OBJECT
 private slots:
  void readsTheAnswer_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("processed");
    QTest::addColumn<QString>("message");
    // Held as int to match the outcome column, which lets the table do without a registered
    // metatype for the enum.
    const int filed = ReassignmentAnswer::Filed, notQueued = ReassignmentAnswer::NotQueued,
              failed = ReassignmentAnswer::Failed;
    const QString unable = "Unable to file reassignment";
    // The first line accepts the job and the piece before the caret in the second is the count, so
    // "3^BKG" gives "3".
    QTest::newRow("queued") << QStringList{"1", "3^BKG"} << filed << "3"
                            << "";
    // Zero is a count like any other.
    QTest::newRow("filed at once") << QStringList{"1", "0"} << filed << "0"
                                   << "";
    QTest::newRow("no lines") << QStringList{} << failed << "" << unable;
    QTest::newRow("empty line") << QStringList{""} << failed << "" << unable;
    // A lone line is itself the message, in place of the general text.
    QTest::newRow("one line") << QStringList{"Job not found"} << failed << ""
                              << "Job not found";
    QTest::newRow("no count") << QStringList{"1", ""} << failed << "" << unable;
    QTest::newRow("count not a number") << QStringList{"1", "x^BKG"} << failed << "" << unable;
    // BKG in the second line makes this a refused background filing. The lines after it follow the
    // fixed text, parted by CR.
    QTest::newRow("refused, not queued")
        << QStringList{"0^1^SCMC FILE PAT TM REASGN", "0^BKG", "The team is inactive."} << notQueued
        << "0"
        << "Filer NOT queued on server!\rThe team is inactive.";
    // Accepted in the first line, yet without a count before BKG it reads as not queued, with "0"
    // processed.
    QTest::newRow("queued with no count") << QStringList{"1", "^BKG"} << notQueued << "0"
                                          << "Filer NOT queued on server!";
    // The same refusal without BKG is a plain failure: no processed count and the other leading
    // text.
    QTest::newRow("refused at once")
        << QStringList{"0^1^SCMC FILE PAT TM REASGN", "0", "No such job."} << failed << ""
        << unable + "\rNo such job.";
  }
  void readsTheAnswer() {
    QFETCH(QStringList, lines);
    QFETCH(int, outcome);
    QFETCH(QString, processed);
    QFETCH(QString, message);
    const ReassignmentAnswer answer = ReadReassignmentAnswer(lines);
    QCOMPARE(int(answer.outcome), outcome);
    QCOMPARE(answer.processed, processed);
    QCOMPARE(answer.message, message);
  }
};

QTEST_MAIN(ReassignAnswerTest)
#include "reassign_answer_test.moc"
