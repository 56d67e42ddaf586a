// The panel capacity window against a real zepa-server: the fixture's teams and positions with
// their counts and bars, the filters, sorting, opening the team and position windows, the CSV
// export and the print, and how few calls it takes on the demo site.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "client/datadict/filer.h"
#include "client/mainwin/main/main_window.h"
#include "client/setup/panel_capacity.h"
#include "client/setup/panel_capacity_command.h"
#include "client/setup/position_setup.h"
#include "client/setup/team_profile.h"
#include "client/ui/fonts.h"
#include "tests/client/setup/team_window.h"
#include "tests/support/qt/main_part.h"

using zepa::session::CsvLine;
using zepa::session::FillBand;
using zepa::setup::TfrmPanelCapacity;

namespace {

using Col = TfrmPanelCapacity::Column;

// Matches the whole text of the name column at any depth, so one call finds a team or a position.
// With no match it returns nullptr, which callers must check before they read a cell; with several
// matches it returns the first.
QTreeWidgetItem* Row(QTreeWidget& tree, const QString& name) {
  const QList<QTreeWidgetItem*> found =
      tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive, Col::colName);
  return found.isEmpty() ? nullptr : found.first();
}

// Activates the row with Enter.
void PressEnterOn(QTreeWidget& tree, QTreeWidgetItem* item) {
  // The key press goes to the tree, not to a row, so the row has to be the current one first.
  tree.setCurrentItem(item);
  QTest::keyClick(&tree, Qt::Key_Return);
}

// Double-clicks the row; a user's double click begins with a press, which the view needs first.
void DoubleClick(QTreeWidget& tree, QTreeWidgetItem* item) {
  // visualItemRect() answers in viewport coordinates, so a row scrolled out of sight would put the
  // click outside the viewport.
  tree.scrollToItem(item);
  const QPoint at = tree.visualItemRect(item).center();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
}

// Lists top-level rows only, in the tree's present order, so the same comparison checks both what
// a filter leaves and how a sort arranges it.
QStringList TeamNames(const QTreeWidget& tree) {
  QStringList names;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) names << tree.topLevelItem(i)->text(0);
  return names;
}

// Relies on the columns from colAssigned to colStatus being consecutive: assigned, maximum,
// openings, waiting, filled, status. RED TEAM, for example, gives 5, 10, 5, 0, "50 %" and an empty
// status.
QStringList Cells(const QTreeWidgetItem& item) {
  QStringList cells;
  for (int c = Col::colAssigned; c <= Col::colStatus; ++c) cells << item.text(c);
  return cells;
}

// The fields of one CSV line, quoted fields unquoted.
QStringList CsvFields(const QString& line) {
  // Starting with one empty field means each comma only has to add the next one: "RED TEAM,10,"
  // ends as three fields, the last of them empty.
  QStringList fields{QString()};
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    // A doubled quote inside a quoted field stands for one quote character. This has to be tested
    // before the single quote below, which would otherwise end the field: "the ""A"" team" in
    // quotes reads back as the "A" team.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.last() += c;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      // Only a comma outside quotes separates fields, so "SMITH,JO" in quotes stays whole.
      fields << QString();
    } else {
      fields.last() += c;
    }
  }
  return fields;
}

}  // namespace

// Each test gets its own TeamSite, so data changed in one does not reach the next. A test that
// needs other data files it through the site's second session before Open(), and the window then
// reads it as any user would. From there the tests work the main window's menu and the window's
// own controls, and compare the rows, the totals, the exported file or the printed lines.
class TestPanelCapacity : public QObject {
  Q_OBJECT

  std::unique_ptr<zepa::test::TeamSite> site_;

  // Another user takes the maximum off RED VACANT [4].
  void TakeMaximumOffRedVacant() {
    TFMFiler filer;
    filer.setRPCBroker(&site_->other());
    // In a FileMan filing "@" deletes the field's value, which leaves the position with no maximum
    // at all; that is a different case from a maximum of 0.
    filer.AddFDA("404.57", "4,", ".08", "@");
    QVERIFY(filer.Update());
  }

  // Adds the command to the main window and then picks it through the Team menu as a user would.
  // Returns nullptr if the action is missing or cannot be triggered from that menu, so each test
  // verifies the pointer before using it.
  TfrmPanelCapacity* Open() {
    zepa::setup::InstallPanelCapacity(site_->main());
    auto* action = site_->main().findChild<QAction*>("PanelCapacity1");
    if (!action ||
        !zepa::test::Trigger(zepa::test::MainPart<QMenu>(site_->main(), "mnuTeam"), action))
      return nullptr;
    return site_->main().FindChildWindow<TfrmPanelCapacity>();
  }

 private slots:
  void init() { site_ = std::make_unique<zepa::test::TeamSite>(); }
  void cleanup() {
    QCOMPARE(site_->dialogs().failures, QStringList());
    site_.reset();
  }

  void csvFieldsAreQuotedWhenTheyMustBe_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"RED TEAM", "10", ""} << "RED TEAM,10,";
    QTest::newRow("comma") << QStringList{"SMITH,JO", "1"} << "\"SMITH,JO\",1";
    QTest::newRow("quote") << QStringList{"the \"A\" team"} << "\"the \"\"A\"\" team\"";
    QTest::newRow("line break") << QStringList{"two\nlines", "x"} << "\"two\nlines\",x";
  }
  // Checks both directions: CsvLine must write the expected text, and CsvFields must read the same
  // fields back. The export test depends on that second half to take its file apart.
  void csvFieldsAreQuotedWhenTheyMustBe() {
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(CsvLine(fields), line);
    QCOMPARE(CsvFields(line), fields);
  }

  void fixtureTeamsShowCountsBarsAndMarks() {
    TakeMaximumOffRedVacant();
    TfrmPanelCapacity* w = Open();
    QVERIFY(w);
    QTreeWidget& tree = *w->tvwCapacity;
    // Active Only is checked: the inactive GOLD TEAM is left out.
    QCOMPARE(TeamNames(tree), QStringList({"BLUE TEAM", "CLOSED TEAM", "EMPTY TEAM", "RED TEAM"}));

    QTreeWidgetItem* blue = Row(tree, "BLUE TEAM");
    // IBSEN,KARIN waits for BLUE TEAM.
    QCOMPARE(Cells(*blue), QStringList({"2", "2", "0", "1", "100 %", ""}));
    QCOMPARE(blue->text(Col::colInstitution), "ZEPA EAST CLINIC");
    // The bar is a colour stored under kBarRole in the filled cell. BLUE TEAM has 2 of 2 assigned,
    // which falls in the Full band; RED TEAM below, with 5 of 10, falls in Room.
    QCOMPARE(blue->data(Col::colFilled, TfrmPanelCapacity::kBarRole).value<QColor>(),
             TfrmPanelCapacity::BandColor(FillBand::Full));
    QCOMPARE(blue->childCount(), 1);
    QCOMPARE(Cells(*blue->child(0)), QStringList({"2", "2", "0", "0", "100 %", ""}));

    QTreeWidgetItem* red = Row(tree, "RED TEAM");
    QCOMPARE(Cells(*red), QStringList({"5", "10", "5", "0", "50 %", ""}));
    QCOMPARE(red->data(Col::colFilled, TfrmPanelCapacity::kBarRole).value<QColor>(),
             TfrmPanelCapacity::BandColor(FillBand::Room));
    QStringList positions;
    for (int i = 0; i < red->childCount(); ++i) positions << red->child(i)->text(0);
    QCOMPARE(positions, QStringList({"RED NURSE", "RED PHYSICIAN", "RED RESIDENT", "RED VACANT"}));
    QCOMPARE(Cells(*Row(tree, "RED PHYSICIAN")), QStringList({"2", "5", "3", "0", "40 %", ""}));
    // A position without a maximum: no bar, "no limit".
    QTreeWidgetItem* vacant = Row(tree, "RED VACANT");
    QCOMPARE(Cells(*vacant), QStringList({"0", "", "", "0", "no limit", ""}));
    // An invalid variant, not some neutral colour, is what marks a cell as having no bar.
    QVERIFY(!vacant->data(Col::colFilled, TfrmPanelCapacity::kBarRole).isValid());

    QCOMPARE(Row(tree, "CLOSED TEAM")->text(Col::colStatus), "closed");
    w->cmdHelp->click();
    QCOMPARE(site_->dialogs().helps.last().second, TfrmPanelCapacity::kHelpContext);

    // Without Active Only the inactive team and its position come, marked, with no new call.
    int calls = 0;
    // Connected after the window has opened, so only calls caused by the filter count. Zero means
    // the inactive teams were already read and merely left out of the tree.
    connect(&site_->main().Broker(), &TRPCBroker::callSent, w, [&calls] { ++calls; });
    zepa::test::MainPart<QAction>(site_->main(), "ActiveOnly1")->trigger();
    QCOMPARE(calls, 0);
    QTreeWidgetItem* gold = Row(tree, "GOLD TEAM");
    QVERIFY(gold);
    QCOMPARE(gold->text(Col::colStatus), "inactive");
    QCOMPARE(gold->child(0)->text(Col::colStatus), "inactive");
  }

  void filtersNarrowTheTeams() {
    TfrmPanelCapacity* w = Open();
    QVERIFY(w);
    zepa::test::MainPart<QAction>(site_->main(), "ActiveOnly1")->trigger();  // all teams
    // Two institutions and, at index 0, the entry for all of them; going back to index 0 below
    // lifts the institution filter before the next one is tried.
    QCOMPARE(w->cboInstitution->count(), 3);
    w->cboInstitution->setCurrentIndex(w->cboInstitution->findText("ZEPA EAST CLINIC"));
    QCOMPARE(TeamNames(*w->tvwCapacity), QStringList({"BLUE TEAM"}));
    w->cboInstitution->setCurrentIndex(0);
    w->chkPrimaryCare->setChecked(true);
    // With Active Only off there are five teams. GOLD TEAM is the one that Primary Care drops,
    // which leaves four.
    QVERIFY(!TeamNames(*w->tvwCapacity).contains("GOLD TEAM"));
    QCOMPARE(TeamNames(*w->tvwCapacity).size(), 4);
  }

  void sortsByOpeningsWithNoLimitLast() {
    TakeMaximumOffRedVacant();
    TfrmPanelCapacity* w = Open();
    QVERIFY(w);
    QTreeWidget& tree = *w->tvwCapacity;
    // Openings must sort as numbers: as text, CLOSED TEAM's 19 would come before the 5 of EMPTY
    // TEAM and RED TEAM. Those two tie and appear in name order.
    tree.sortByColumn(Col::colOpenings, Qt::AscendingOrder);
    // Openings: BLUE 0, EMPTY 5, RED 5, CLOSED 19.
    QCOMPARE(TeamNames(tree), QStringList({"BLUE TEAM", "EMPTY TEAM", "RED TEAM", "CLOSED TEAM"}));
    QTreeWidgetItem* red = Row(tree, "RED TEAM");
    // Positions are sorted within their team, and one without a maximum ranks above every number:
    // last when ascending, first when descending.
    QCOMPARE(red->child(red->childCount() - 1)->text(0), "RED VACANT");
    tree.sortByColumn(Col::colOpenings, Qt::DescendingOrder);
    QCOMPARE(TeamNames(tree).first(), "CLOSED TEAM");
    // The pointer taken before the second sort still holds, because QTreeWidget reorders its items
    // without recreating them.
    QCOMPARE(red->child(0)->text(0), "RED VACANT");
  }

  void activatingARowOpensTheTeamOrPositionWindow() {
    TfrmPanelCapacity* w = Open();
    QVERIFY(w);
    QTreeWidget& tree = *w->tvwCapacity;
    DoubleClick(tree, Row(tree, "BLUE TEAM"));
    auto* team = site_->main().FindChildWindow<zepa::setup::TfrmTeamProfile>();
    QVERIFY(team);
    QCOMPARE(team->Profile.TeamIEN, "2");

    // A position's window needs both entry numbers, so the row has to hand over its team (1) as
    // well as its own (3).
    PressEnterOn(tree, Row(tree, "RED RESIDENT"));
    auto* position = site_->main().FindChildWindow<zepa::setup::TfrmAssigned>();
    QVERIFY(position);
    QCOMPARE(position->Profile.TeamIEN, "1");
    QCOMPARE(position->Profile.PositionIEN, "3");
  }

  void exportWritesTheRowsShownAsCsv() {
    TfrmPanelCapacity* w = Open();
    QVERIFY(w);
    w->cboInstitution->setCurrentIndex(w->cboInstitution->findText("ZEPA EAST CLINIC"));
    QTemporaryDir dir;
    const QString path = dir.filePath("capacity.csv");
    QString startedIn;
    // Queued before the click, because the dialog is answered while click() is still running.
    site_->dialogs().onDialog("QFileDialog", [path, &startedIn](QDialog& d) {
      // Read before selectFile(), which can move the dialog to the folder of the chosen path.
      startedIn = static_cast<QFileDialog&>(d).directory().absolutePath();
      static_cast<QFileDialog&>(d).selectFile(path);
      d.accept();
    });
    w->cmdExport->click();
    // The user's documents (or home when there is no such folder), not the working folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(startedIn,
             QDir(QDir(documents).exists() ? documents : QDir::homePath()).absolutePath());
    QVERIFY(startedIn != QDir::currentPath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Lines end in CR LF; skipping empty parts drops the piece after the last line end. The three
    // lines left are the header, BLUE TEAM and its one position, so the export follows the
    // institution filter.
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(CsvFields(lines[0]),
             QStringList({"Team", "Position", "Institution", "Primary Care", "Assigned", "Maximum",
                          "Openings", "Waiting", "Filled", "Status"}));
    // The filled column holds a bare 100 here, where the tree shows "100 %". The position's line
    // below repeats the team name but leaves institution and primary care empty.
    QCOMPARE(CsvFields(lines[1]), QStringList({"BLUE TEAM", "", "ZEPA EAST CLINIC", "YES", "2", "2",
                                               "0", "1", "100", ""}));
    QCOMPARE(CsvFields(lines[2]), QStringList({"BLUE TEAM", "BLUE PRACTITIONER", "", "", "2", "2",
                                               "0", "0", "100", ""}));
  }

  void printWritesTheTable() {
    TakeMaximumOffRedVacant();
    TfrmPanelCapacity* w = Open();
    QVERIFY(w);
    QTemporaryDir dir;
    const QString path = dir.filePath("capacity.pdf");
    bool fits = false;
    site_->dialogs().onDialog("QPrintDialog", [path, &fits](QDialog& d) {
      QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
      // A full line fits the page the dialog offers, in the font it is printed in.
      const QFontMetrics metrics(zepa::ui::FixedPitchFont(), printer);
      // Both sides are in the printer's own units because the metrics were made for that device;
      // kPageWidth counts characters, and the font has a fixed pitch, so one repeated letter
      // measures any full line.
      fits = metrics.horizontalAdvance(QString(TfrmPanelCapacity::kPageWidth, 'M')) <=
             printer->width();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(path);
      d.done(QDialog::Accepted);
    });
    w->cmdPrint->click();
    QVERIFY(fits);
    QVERIFY(QFileInfo(path).size() > 0);
    const QStringList lines = w->TextLines();
    const auto blue = std::find_if(lines.begin(), lines.end(),
                                   [](const QString& l) { return l.startsWith("BLUE TEAM "); });
    QVERIFY(blue != lines.end());
    // simplified() folds the column padding into single spaces, so the check covers the values and
    // their order but not the column widths.
    QCOMPARE(blue->simplified(), "BLUE TEAM ZEPA EAST CLINIC YES 2 2 0 1 100 %");
    // Positions are indented under their team.
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
      return l.startsWith("  RED VACANT ") && l.endsWith(" no limit");
    }));
    // Dated, with the filters, and no line wider than the page, the longest status included.
    QVERIFY(lines[0].startsWith("Panel Capacity, printed " +
                                QDate::currentDate().toString("MM/dd/yyyy")));
    QCOMPARE(lines[1], QString("Shown: All institutions, active teams only"));
    zepa::test::MainPart<QAction>(site_->main(), "ActiveOnly1")->trigger();
    for (const QString& l : w->TextLines())
      QVERIFY2(l.size() <= TfrmPanelCapacity::kPageWidth, qPrintable(l));
  }

  // A zero maximum that patients exceed is over, not 100 %; the teams Active Only hides are
  // counted in the totals.
  void aZeroMaximumWithPatientsIsOverAndHiddenTeamsAreCounted() {
    TFMFiler filer;
    filer.setRPCBroker(&site_->other());
    // A maximum of 0 is still a limit. With 2 patients the openings stay at 0 and do not become
    // -2, and the filled cell says "over" because no percentage of 0 can be worked out.
    filer.AddFDA("404.57", "5,", ".08", "0");  // BLUE PRACTITIONER, 2 patients
    QVERIFY(filer.Update());
    TfrmPanelCapacity* w = Open();
    QVERIFY(w);
    QCOMPARE(Cells(*Row(*w->tvwCapacity, "BLUE PRACTITIONER")),
             QStringList({"2", "0", "0", "0", "over", ""}));
    // GOLD TEAM is the one hidden team. Once Active Only is switched off it is in the tree, and
    // the note has to disappear from the totals.
    QVERIFY(w->lblTotals->text().endsWith("; not shown: 1 inactive"));
    zepa::test::MainPart<QAction>(site_->main(), "ActiveOnly1")->trigger();
    QVERIFY(!w->lblTotals->text().contains("not shown"));
  }
};

QTEST_MAIN(TestPanelCapacity)
#include "panel_capacity_test.moc"
