// Building a patient list on the server, reading it block by block into the source list, the
// "&Next Block" rule, the selection jobs, and the patient objects the list boxes own; against a
// site whose list team holds 401 patients.
#include <QDate>
#include <QPointer>
#include <QtTest>

#include <memory>

#include "client/mainwin/blocks/patient_blocks.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/session/convert_error.h"
#include "tests/client/mainwin/blocks/lists_site.h"

using zepa::mainwin::TPatientBlocks;
using zepa::session::TPatientID;
using zepa::session::TPatientLayout;
using zepa::test::BulkControls;
using zepa::test::ListsSite;
using zepa::test::ScriptedDialogs;
using zepa::ui::MsgKind;
namespace ui = zepa::ui;

namespace {

constexpr int kPatients = 401;
const QString kNoPatients =
    QStringLiteral("There are no patients who\rcan be assigned to this team");

// Today in server form (CYYMMDD).
QString Today() {
  const QDate d = QDate::currentDate();
  return QString::number((d.year() - 1700) * 10000 + d.month() * 100 + d.day());
}

// The seeded list patients `first` to `last` (from 1), as the lists name them.
QStringList ListPatients(int first, int last) {
  QStringList names;
  for (int i = first; i <= last; ++i)
    names << QStringLiteral("LISTPATIENT,A%1").arg(i, 5, 10, QLatin1Char('0'));
  return names;
}

}  // namespace

class TestPatientBlocks : public QObject {
  Q_OBJECT
  std::unique_ptr<ListsSite> site_;
  QString listTeam_, emptyTeam_, redTeam_;
  std::unique_ptr<BulkControls> window_;
  std::unique_ptr<TPatientBlocks> blocks_;

  ScriptedDialogs& script() { return site_->dialogs(); }

  // The multiple assignment build of the list team's patients, for RED TEAM.
  void BuildTeamList(const QString& fromTeam) {
    blocks_->BuildPatientList(
        QStringLiteral("SC BLD PAT TM LIST"),
        {{"FROMTEAM", fromTeam}, {"TEAM", redTeam_}, {"BEGIN", Today()}, {"END", Today()}},
        QStringLiteral("SCTEAM"), kNoPatients);
  }

  void NewWindow(TPatientLayout layout) {
    blocks_.reset();
    window_ = std::make_unique<BulkControls>();
    blocks_ = std::make_unique<TPatientBlocks>(window_->SrcList, window_->DstList,
                                               window_->lblCount, window_->cmdMore, layout);
  }

 private slots:
  void initTestCase() {
    try {
      // Room for one list of the list team and a little more: a second such list drops the
      // first from the server.
      site_ = std::make_unique<ListsSite>(kPatients,
                                          std::vector<std::string>{"--job-capacity", "30000"});
      listTeam_ = site_->Ien("404.51", "ZZ LIST TEAM");
      emptyTeam_ = site_->Ien("404.51", "EMPTY TEAM");
      redTeam_ = site_->Ien("404.51", "RED TEAM");
    } catch (const std::exception& e) {
      QFAIL(e.what());
    }
  }

  void init() {
    QVERIFY(site_);
    site_->ForgetShown();
    NewWindow(TPatientLayout::MultipleAssignment);
  }

  void cleanup() {
    blocks_.reset();
    window_.reset();
    if (site_) QCOMPARE(site_->problems(), QString());
  }

  void patientLineLayouts_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("kept");  // name, entry number, piece 4, piece 3
    QTest::addColumn<QString>("key");
    const QString name60 = QString(60, 'N'), dfn25 = QString(25, '7'), p4 = QString(24, 'D');
    const auto assign = int(TPatientLayout::MultipleAssignment);
    const auto reassign = int(TPatientLayout::Reassignment);
    QTest::newRow("assignment, short")
        << assign << "12^DOE,JANE^88^X^^Y" << QStringList{"DOE,JANE", "12", "X", ""} << "12";
    QTest::newRow("assignment, cut")
        << assign << dfn25 + "^" + name60 + "^88^" + p4
        << QStringList{name60.left(50), dfn25.left(20), p4.left(20), ""} << dfn25.left(20);
    QTest::newRow("reassignment, whole")
        << reassign << dfn25 + "^" + name60 + "^1234^" + p4
        << QStringList{name60, dfn25, p4, "1234"} << dfn25 + "^1234";
    QTest::newRow("reassignment, short key")
        << reassign << "12^DOE,JANE^88^X" << QStringList{"DOE,JANE", "12", "X", "88"} << "12^88";
  }

  void patientLineLayouts() {
    QFETCH(int, layout);
    QFETCH(QString, line);
    QFETCH(QStringList, kept);
    QFETCH(QString, key);
    TPatientID patient(line, TPatientLayout(layout));
    QCOMPARE((QStringList{patient.Name(), patient.DFN(), patient.Piece4(), patient.Piece3()}),
             kept);
    QCOMPARE(patient.EntryKey(), key);
    QCOMPARE(patient.EntryKeyFits(), key.size() <= 20);
  }

  // The list box frees the patient of every item it lets go, and a move takes it along.
  void listBoxOwnsItsPatients() {
    auto& src = window_->SrcList;
    auto& dst = window_->DstList;
    QList<QPointer<TPatientID>> patients;
    for (const char* line : {"1^ONE", "2^TWO", "3^THREE", "4^FOUR"}) {
      auto p = std::make_unique<TPatientID>(line, TPatientLayout::Reassignment);
      patients << QPointer<TPatientID>(p.get());
      src.AddPatient(std::move(p));
    }
    QCOMPARE(src.Names(), (QStringList{"ONE", "TWO", "THREE", "FOUR"}));
    src.MovePatient(1, dst);
    QCOMPARE(dst.Patient(0), patients[1].data());
    src.RemovePatient(0);
    QVERIFY(patients[0].isNull());
    QCOMPARE(src.EntryKeys(), (QStringList{"4^", "3^"}));  // last to first
    src.clear();
    QVERIFY(patients[2].isNull() && patients[3].isNull());
    QVERIFY(!patients[1].isNull());
    blocks_.reset();
    window_.reset();  // the destination box goes with its patient
    QVERIFY(patients[1].isNull());
  }

  void buildReadsTheFirstBlock() {
    BuildTeamList(listTeam_);
    QCOMPARE(window_->lblCount.text(), QString::number(kPatients));
    QCOMPARE(blocks_->Job().Total, kPatients);
    QVERIFY(!blocks_->Job().JobNumber.isEmpty());
    QVERIFY(blocks_->Job().JobNumber.size() <= 30);
    QCOMPARE(blocks_->Job().JobKind, "SCTEAM");
    QCOMPARE(blocks_->Job().BlockStart, 1);
    QCOMPARE(blocks_->Job().BlockEnd, 200);
    QCOMPARE(window_->SrcList.count(), 200);
    QCOMPARE(window_->SrcList.Names(), ListPatients(1, 200));
    QVERIFY(window_->cmdMore.isEnabled());  // 200 < 401
    const TPatientID* first = window_->SrcList.Patient(0);
    QVERIFY(first && !first->DFN().isEmpty());
    QCOMPARE(first->Name(), window_->SrcList.item(0)->text());
    QVERIFY(script().messages.isEmpty());
  }

  // Blocks 201-400, 401-600 and 601-800 bring entries 201-400, 401, then none; the button stays
  // enabled while the source list holds fewer entries than the total.
  void nextBlocksToTheEnd() {
    BuildTeamList(listTeam_);
    const QList<QPair<int, int>> blocks{{201, 400}, {401, 401}, {601, 600}};
    for (const auto& [start, lastEntry] : blocks) {
      window_->cmdMore.setEnabled(false);
      blocks_->NextPatientBlock(QStringLiteral("SCTEAM"));
      QCOMPARE(blocks_->Job().BlockStart, start);
      QCOMPARE(blocks_->Job().BlockEnd, start + 199);
      QCOMPARE(window_->SrcList.Names(), ListPatients(start, lastEntry));
      QVERIFY(window_->cmdMore.isEnabled());
    }
  }

  void nextBlockRefusedWhilePatientsArePicked() {
    BuildTeamList(listTeam_);
    window_->SrcList.MovePatient(0, window_->DstList);
    const QStringList before = window_->SrcList.Names();
    blocks_->NextPatientBlock(QStringLiteral("SCTEAM"));
    QCOMPARE(script().texts(),
             QStringList{"Please save currently selected entries\rbefore selecting the next "
                         "block of patients."});
    QCOMPARE(script().messages[0].kind, MsgKind::Warning);
    QCOMPARE(blocks_->Job().BlockStart, 1);
    QCOMPARE(blocks_->Job().BlockEnd, 200);
    QCOMPARE(window_->SrcList.Names(), before);
    QCOMPARE(window_->DstList.count(), 1);
  }

  // An entry already picked is not offered again when its block is read.
  void picksAreLeftOutOfTheBlock() {
    BuildTeamList(listTeam_);
    const QString picked = window_->SrcList.item(5)->text();
    window_->SrcList.MovePatient(5, window_->DstList);
    window_->SrcList.clear();
    blocks_->ReadPatientBlock(QStringLiteral("SCTEAM"), 1, 200);
    QCOMPARE(window_->SrcList.count(), 199);
    QVERIFY(!window_->SrcList.Names().contains(picked));
  }

  // A picked entry hides only the same patient (in the reassignment form the same assignment):
  // another patient of the same name, or the same patient's other assignment, is still offered.
  void picksAreMatchedByEntryNotByName() {
    struct Case {
      TPatientLayout layout;
      const char* builder;
      bool sameDfn, sameAssignment, hidden;
    } cases[] = {
        {TPatientLayout::MultipleAssignment, "SC BLD PAT TM LIST", false, false, false},
        {TPatientLayout::MultipleAssignment, "SC BLD PAT TM LIST", true, false, true},
        {TPatientLayout::Reassignment, "SCMC BLD TEAM PAT LIST", true, true, true},
        {TPatientLayout::Reassignment, "SCMC BLD TEAM PAT LIST", true, false, false},
        {TPatientLayout::Reassignment, "SCMC BLD TEAM PAT LIST", false, true, false},
    };
    for (const Case& c : cases) {
      NewWindow(c.layout);
      const QString team = c.layout == TPatientLayout::Reassignment ? listTeam_ : redTeam_;
      blocks_->BuildPatientList(
          QString::fromLatin1(c.builder),
          {{"FROMTEAM", listTeam_}, {"TEAM", team}, {"BEGIN", Today()}, {"END", Today()}},
          QStringLiteral("SCTEAM"), kNoPatients);
      const TPatientID& sixth = *window_->SrcList.Patient(5);
      const QString line = (c.sameDfn ? sixth.DFN() : QStringLiteral("999999")) + "^" +
                           sixth.Name() + "^" +
                           (c.sameAssignment ? sixth.Piece3() : QStringLiteral("888888"));
      window_->DstList.AddPatient(std::make_unique<TPatientID>(line, c.layout));
      window_->SrcList.clear();
      blocks_->ReadPatientBlock(QStringLiteral("SCTEAM"), 1, 200);
      const QString name = window_->DstList.item(0)->text();
      QCOMPARE(window_->SrcList.count(), c.hidden ? 199 : 200);
      QCOMPARE(window_->SrcList.Names().contains(name), !c.hidden);
    }
  }

  // A new build empties both lists and frees their patients.
  void buildFreesThePatientsOfBothLists() {
    BuildTeamList(listTeam_);
    window_->SrcList.MovePatient(0, window_->DstList);
    QPointer<TPatientID> src = window_->SrcList.Patient(0), dst = window_->DstList.Patient(0);
    BuildTeamList(listTeam_);
    QVERIFY(src.isNull() && dst.isNull());
    QCOMPARE(window_->DstList.count(), 0);
    QCOMPARE(window_->SrcList.count(), 200);
  }

  // No patients: the window's message, an empty source list; the picked patients stay.
  void noPatientsShowsTheWindowsMessage() {
    BuildTeamList(listTeam_);
    window_->SrcList.MovePatient(0, window_->DstList);
    QPointer<TPatientID> src = window_->SrcList.Patient(0);
    BuildTeamList(emptyTeam_);
    QCOMPARE(script().texts(), QStringList{kNoPatients});
    QCOMPARE(script().messages[0].kind, MsgKind::Information);
    QCOMPARE(window_->lblCount.text(), "0");
    QCOMPARE(blocks_->Job().Total, 0);
    QCOMPARE(window_->SrcList.count(), 0);
    QVERIFY(src.isNull());
    QCOMPARE(window_->DstList.count(), 1);
    QVERIFY(!window_->cmdMore.isEnabled());
  }

  // Reassignment: the picked patients' keys (entry number "^" assignment), last to first, all
  // taken by the server's selection job.
  void selectionSendsEveryKey() {
    NewWindow(TPatientLayout::Reassignment);
    blocks_->BuildPatientList(
        QStringLiteral("SCMC BLD TEAM PAT LIST"),
        {{"BEGIN", Today()}, {"END", Today()}, {"TEAM", listTeam_}, {"FROMTEAM", listTeam_}},
        QStringLiteral("SCTEAM"),
        QStringLiteral("There are no patients who\rcan be reassigned from "
                       "this team"));
    QCOMPARE(blocks_->Job().Total, kPatients);
    for (int i = 0; i < 3; ++i) window_->SrcList.MovePatient(0, window_->DstList);
    const QStringList keys = window_->DstList.EntryKeys();
    const TPatientID* last = window_->DstList.Patient(2);
    QCOMPARE(keys.size(), 3);
    QCOMPARE(keys[0], last->DFN() + "^" + last->Piece3());
    const std::optional<QString> job =
        blocks_->SendPatientSelection(QStringLiteral("SCMC BLD REASSIGN PAT LIST"), keys);
    QVERIFY(job && !job->isEmpty() && *job != "0");
    QVERIFY(script().messages.isEmpty());
    QCOMPARE(site_->shell().statusMessages, QStringList{"Building Patient List..."});
  }

  // A key the server refuses stops the sending: one error box although a later key is as bad.
  void refusedKeyStopsTheSelection() {
    BuildTeamList(listTeam_);
    const QString dfn = window_->SrcList.Patient(0)->DFN();
    const std::optional<QString> job =
        blocks_->SendPatientSelection(QStringLiteral("SC BLD PAT LIST"), {dfn, "999999", "999998"});
    QVERIFY(job && !job->isEmpty());
    QCOMPARE(script().texts(), QStringList{"Could not continue processing patients"});
    QCOMPARE(script().messages[0].kind, MsgKind::Error);
  }

  // A list the server no longer holds (a second list took its room) is said to be gone in plain
  // words; Yes builds it again and reads its first block, No leaves an empty list and no
  // "&Next Block".
  void goneListIsOfferedToBeBuiltAgain() {
    const QString gone = QStringLiteral(
        "The server no longer holds this patient list.\rDo you want to build it again?");
    for (ui::Button answer : {ui::Button::Yes, ui::Button::No}) {
      site_->ForgetShown();
      BuildTeamList(listTeam_);
      const QString firstJob = blocks_->Job().JobNumber;
      BulkControls other;
      TPatientBlocks second(other.SrcList, other.DstList, other.lblCount, other.cmdMore,
                            TPatientLayout::MultipleAssignment);
      second.BuildPatientList(QStringLiteral("SC BLD PAT TM LIST"),
                              {{"FROMTEAM", listTeam_}, {"TEAM", redTeam_}},
                              QStringLiteral("SCTEAM"), kNoPatients);
      script().answer(answer);
      blocks_->NextPatientBlock(QStringLiteral("SCTEAM"));
      QCOMPARE(script().texts(), QStringList{gone});
      QCOMPARE(script().messages[0].kind, MsgKind::Confirmation);
      if (answer == ui::Button::Yes) {
        QVERIFY(blocks_->Job().JobNumber != firstJob);
        QCOMPARE(blocks_->Job().BlockStart, 1);
        QCOMPARE(window_->SrcList.Names(), ListPatients(1, 200));
        QVERIFY(window_->cmdMore.isEnabled());
      } else {
        QCOMPARE(window_->SrcList.count(), 0);
        QVERIFY(!window_->cmdMore.isEnabled());
      }
    }
  }

  // A job that cannot be opened (here a procedure that answers "0" to the opening literal):
  // the warning, no keys sent, no job.
  void unopenedSelectionReportsFailure() {
    const std::optional<QString> job =
        blocks_->SendPatientSelection(QStringLiteral("SC KEY CHECK"), {"1", "2"});
    QVERIFY(!job);
    QCOMPARE(script().texts(), QStringList{"Unable to build patient list on server"});
    QCOMPARE(script().messages[0].kind, MsgKind::Warning);
    QVERIFY(site_->shell().statusMessages.isEmpty());
  }
};

QTEST_MAIN(TestPatientBlocks)
#include "blocks_test.moc"
