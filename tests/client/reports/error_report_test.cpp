// The error report window: what it shows for a failure, and printing it as plain text to a PDF
// printer chosen in the print dialog.
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "client/reports/error_report.h"
#include "client/session/sc_error.h"
#include "tests/client/reports/pdf_text.h"
#include "tests/support/qt/dialog_fixture.h"

class TestErrorReport : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::DialogFixture> fixture_;
  zepa::test::ScriptedDialogs& script() { return fixture_->dialogs(); }

  // Presses Print on the report, prints to `file` from the print dialog, then closes. When
  // `perPage` is given it gets how many lines of the memo's font fit on a page of that printer.
  void ScriptPrint(const QString& file, int* perPage = nullptr) {
    // Shared because both handlers outlive this call: the report's handler fills in the font and
    // the print dialog's handler reads it.
    auto font = std::make_shared<QFont>();
    script().onDialog("TfrmErrorRpt", [font](QDialog& d) {
      *font = d.findChild<QPlainTextEdit*>("memErrors")->font();
      // Print opens the print dialog inside this click, so the font must be stored before it, and
      // Close is pressed only after printing is done.
      d.findChild<QPushButton*>("cmdPrint")->click();
      d.findChild<QPushButton*>("cmdClose")->click();
    });
    script().onDialog("QPrintDialog", [file, font, perPage](QDialog& d) {
      QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(file);
      // Measured with the printer's own metrics, as screen heights would not fit its resolution.
      // The division drops a part line at the foot of the page.
      if (perPage) *perPage = printer->height() / QFontMetrics(*font, printer).height();
      d.done(QDialog::Accepted);  // as the user's OK, keeping the printer set up here
    });
  }

 private slots:
  void initTestCase() { InstallErrorReport(); }
  void init() { fixture_ = std::make_unique<zepa::test::DialogFixture>(); }
  void cleanup() {
    QCOMPARE(fixture_->problems(), QString());
    fixture_.reset();
  }

  // Without the window (a program that installed none) the failure goes to the warning log,
  // process, count and lines, and no window opens.
  void withoutTheWindowTheFailureIsLogged() {
    TScError::SetReportWindow({});
    auto reinstall = qScopeGuard([] { InstallErrorReport(); });
    QTest::ignoreMessage(QtWarningMsg,
                         "Error Report, process SCRP QUERY SAVE, errors 1:\nNo report is named.");
    TScError().Report({"0^1^SCRP QUERY SAVE", "No report is named."});
    QCOMPARE(script().dialogs, QStringList());
  }

  void showsTheHeaderAndTheMessageLines() {
    struct Case {
      QStringList lines;
      QStringList header;
      // The first line is caret-separated: its second piece is the error count and its third the
      // process. It is not counted as a message line, so three lines in give "Lines: 2".
      QString memo;
    } cases[] = {
        {{"0^2^SCRP QUERY VALIDATE", "No report is named.", "No field is chosen."},
         {" Process: SCRP QUERY VALIDATE", " Errors: 2", " Lines: 2"},
         "No report is named.\nNo field is chosen."},
        {{"0^0^SCRP QUERY SAVE"}, {" Process: SCRP QUERY SAVE", " Errors: 0", " Lines: 0"}, ""},
    };
    for (const Case& c : cases) {
      QStringList header;
      QString memo;
      bool fixedPitch = false, readOnly = false;
      // Capturing by reference is sound here, since the handler runs before Report() returns.
      script().onDialog("TfrmErrorRpt", [&](QDialog& d) {
        for (const char* panel : {"pnlProcess", "pnlErrorCnt", "pnlLineCnt"})
          header << d.findChild<QLabel*>(panel)->text();
        auto* memErrors = d.findChild<QPlainTextEdit*>("memErrors");
        memo = memErrors->toPlainText();
        QFontMetrics metrics(memErrors->font());
        // A narrow and a wide letter of equal width show a fixed-pitch font.
        fixedPitch = metrics.horizontalAdvance('i') == metrics.horizontalAdvance('W');
        readOnly = memErrors->isReadOnly();
        QTest::keyClick(&d, Qt::Key_Escape);
      });
      TScError error;
      error.Report(c.lines);
      QCOMPARE(header, c.header);
      QCOMPARE(memo, c.memo);
      QVERIFY(fixedPitch);
      QVERIFY(readOnly);
    }
  }

  void printsTheReportAsPlainText() {
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    ScriptPrint(file);
    TScError error;
    error.Report({"0^1^SCUT GET USER RECORD", "Only the record of the CURRENT USER can be read."});
    QStringList printed;
    // Trimmed, so the margin and indent of the printed text do not matter.
    for (const QString& line : zepa::test::PdfTextLines(file)) printed << line.trimmed();
    QCOMPARE(printed, (QStringList{"Process: SCUT GET USER RECORD     Errors: 1", QString(58, '='),
                                   "", "Only the record of the CURRENT USER can be read."}));
  }

  void aLongReportGoesOnOverPages() {
    QTemporaryDir dir;
    const QString file = dir.filePath("long.pdf");
    int perPage = 0;
    ScriptPrint(file, &perPage);
    QStringList lines{"0^150^SCRP QUERY VALIDATE"};
    for (int i = 1; i <= 150; ++i) lines << QString("Line %1 of the report.").arg(i);
    TScError error;
    error.Report(lines);
    // The header, the rule and an empty line, then the 150 message lines.
    QVERIFY(perPage > 0);
    // Rounds up to whole pages: with 60 lines a page, (153 + 59) / 60 gives 3.
    const int pages = (3 + 150 + perPage - 1) / perPage;
    // Guards the test itself, which would prove nothing about page breaks if all lines fitted on
    // one page.
    QVERIFY(pages >= 2);
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The newline keeps the "/Type /Pages" tree node out of the count.
    QCOMPARE(pdf.readAll().count("/Type /Page\n"), pages);
    // Skips the header, rule and empty line. The rest must equal the messages exactly, so no line
    // may be lost, repeated or added at a page break.
    const QStringList printed = zepa::test::PdfTextLines(file).mid(3);
    QCOMPARE(printed, lines.mid(1));
  }

  void aPrinterThatCannotOpenIsReported() {
    QTemporaryDir dir;
    // The temporary folder is new and empty, so this path has no parent folder and the PDF cannot
    // be created.
    ScriptPrint(dir.filePath("no/such/folder/report.pdf"));
    TScError error;
    error.Report({"0^1^SC KEY CHECK", "Refused."});
    QCOMPARE(script().texts(), QStringList{"The printer could not be opened."});
  }
};

QTEST_MAIN(TestErrorReport)
#include "error_report_test.moc"
