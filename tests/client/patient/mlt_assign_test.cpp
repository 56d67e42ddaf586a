// The multiple assignment window against the fixture server, opened from the main window's
// "&Multiple Assignments" items: picking, the capacity check before anything is sent, filing a
// selection job, "Select All" of a whole source, the mode rules and the source choices.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/lister.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/mlt_assign.h"
#include "client/patient/mlt_assign_command.h"
#include "client/session/fm_dates.h"
#include "client/session/list_calls.h"
#include "tests/client/patient/patient_site.h"
#include "tests/support/qt/main_part.h"

using zepa::patient::TfrmMltAssign;
using zepa::ui::Button;
using zepa::ui::MsgKind;
namespace mainwin = zepa::mainwin;
namespace session = zepa::session;
namespace test = zepa::test;

namespace {

// The status line as the recording shell keeps it, beep and all.
const QString kFiled = QStringLiteral("Patient assignments filed... (beep)");

QString Today() {
  return session::DateToFM(QDate::currentDate());
}

// The window's controls, found by name.
struct Form {
  explicit Form(QWidget& w)
      : cboSelectBy(test::Child<QComboBox>(w, "cboSelectBy")),
        cboSource(test::Child<TFMComboBoxLookUp>(w, "cboSource")),
        SrcList(test::Child<mainwin::TPatientListBox>(w, "SrcList")),
        DstList(test::Child<mainwin::TPatientListBox>(w, "DstList")),
        lblSource(test::Child<QLabel>(w, "lblSource")),
        lblCount(test::Child<QLabel>(w, "lblCount")),
        lblProcessed(test::Child<QLabel>(w, "lblProcessed")),
        chkType(test::Child<QCheckBox>(w, "chkType")),
        chkRestrict(test::Child<QCheckBox>(w, "chkRestrict")),
        cmdSelectEntry(test::Child<QPushButton>(w, "cmdSelectEntry")),
        cmdSelectAll(test::Child<QPushButton>(w, "cmdSelectAll")),
        IncludeBtn(test::Child<QPushButton>(w, "IncludeBtn")),
        IncAllBtn(test::Child<QPushButton>(w, "IncAllBtn")),
        ExAllBtn(test::Child<QPushButton>(w, "ExAllBtn")),
        cmdSave(test::Child<QPushButton>(w, "cmdSave")),
        cmdClose(test::Child<QPushButton>(w, "cmdClose")),
        HelpBtn(test::Child<QPushButton>(w, "HelpBtn")) {}
  QComboBox* cboSelectBy;
  TFMComboBoxLookUp* cboSource;
  mainwin::TPatientListBox *SrcList, *DstList;
  QLabel *lblSource, *lblCount, *lblProcessed;
  QCheckBox *chkType, *chkRestrict;
  QPushButton *cmdSelectEntry, *cmdSelectAll, *IncludeBtn, *IncAllBtn, *ExAllBtn, *cmdSave,
      *cmdClose, *HelpBtn;
};

Form F(QWidget* w) {
  return Form(*w);
}

}  // namespace

class TestMltAssign : public QObject {
  Q_OBJECT
  std::unique_ptr<test::PatientSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // "Team Assignment" or "Position Assignment" of "&Multiple Assignments" on the picked target.
  TfrmMltAssign* Open(const QString& team, const QString& position = {}) {
    site_->ChooseTeam(team);
    if (!position.isEmpty()) site_->ChoosePosition(position);
    (position.isEmpty() ? test::MainPart<QAction>(site_->main(), "TeamAssignment1")
                        : test::MainPart<QAction>(site_->main(), "PositionAssignment1"))
        ->trigger();
    return site_->main().FindChildWindow<TfrmMltAssign>();
  }

  // Chooses a "Select Patients by" item as the user does.
  static void SelectBy(TfrmMltAssign& w, int index) {
    F(&w).cboSelectBy->setCurrentIndex(index);
    emit F(&w).cboSelectBy->activated(index);
  }

  // Types the source entry and leaves the box, which picks it.
  static void PickSource(TfrmMltAssign& w, const QString& entry) {
    test::FocusOn(F(&w).cboSource);
    F(&w).cboSource->setEditText(entry);
    F(&w).chkType->setFocus();
    // Leaving the box with an entry picked moves on to "&Get List".
    QTRY_VERIFY(F(&w).cmdSelectEntry->hasFocus());
    QCOMPARE(F(&w).cboSource->currentText(), entry);
  }

  // Marks the source entries named and moves them with ">".
  static void Include(TfrmMltAssign& w, const QStringList& names) {
    F(&w).SrcList->clearSelection();
    for (int row = 0; row < F(&w).SrcList->count(); ++row)
      if (names.contains(F(&w).SrcList->item(row)->text()))
        F(&w).SrcList->item(row)->setSelected(true);
    F(&w).IncludeBtn->click();
    QCOMPARE(F(&w).DstList->count(), names.size());
  }

  // The next date range dialog gets `begin` to `end` and OK.
  void AnswerRange(const QDate& begin, const QDate& end) {
    dialogs().onDialog("TfrmDateRange", [begin, end](QDialog& d) {
      d.findChild<mainwin::DateEntryField*>("txtDtBegin")->setDate(begin);
      d.findChild<mainwin::DateEntryField*>("txtDtEnd")->setDate(end);
      d.accept();
    });
  }

  void OtherFiles(const QString& file, const QString& iens,
                  const QList<QPair<QString, QString>>& fields) {
    TFMFiler filer;
    filer.setRPCBroker(&site_->other());
    for (const auto& [field, value] : fields) filer.AddFDA(file, iens, field, value);
    QVERIFY(filer.Update());
  }

  int TeamCount(const QString& team) {
    TFMGets gets;
    gets.setRPCBroker(&site_->other());
    gets.FileNumber = "404.51";
    gets.FieldNumbers = {"201"};
    gets.GetsFlags = gfInternal;
    gets.SetIENS(team);
    gets.GetData();
    const TFMFieldObj* count = gets.FieldObj("201");
    return count ? count->InternalValue.toInt() : -1;
  }

  void Enroll(const QString& dfn, const QString& clinic) {
    const QStringList answer = session::CallWithList(
        "SC PAT ENROLL CLN",
        {{"DFN", dfn}, {"CLINIC", clinic}, {"DATE", "3240101"}, {"ADD1", "O"}});
    QCOMPARE(answer.value(0), QString("1^1"));
  }

  // Every procedure the window's broker sends from now on, and the list each filing sends,
  // as subscript=value.
  struct Calls {
    QStringList procedures;
    QStringList filing;
  };
  std::shared_ptr<Calls> RecordCalls() {
    auto calls = std::make_shared<Calls>();
    TRPCBroker* broker = &site_->main().Broker();
    QObject::connect(broker, &TRPCBroker::callSent, broker, [calls, broker](const QString& name) {
      if (name == "XWB IM HERE") return;  // the keep-alive
      calls->procedures << name;
      if (!name.startsWith("SC FILE")) return;
      const TMult& list = broker->Param()[0].Mult();
      calls->filing.clear();
      for (int i = 0; i < list.Count(); ++i)
        calls->filing << list.SubscriptAt(i) + "=" + list.ValueAt(i);
    });
    return calls;
  }

  // The next error report: its process and error panels, then its lines.
  std::shared_ptr<QStringList> CaptureReport() {
    auto report = std::make_shared<QStringList>();
    dialogs().onDialog("TfrmErrorRpt", [report](QDialog& d) {
      for (const char* panel : {"pnlProcess", "pnlErrorCnt"})
        *report << d.findChild<QLabel*>(panel)->text();
      *report += d.findChild<QPlainTextEdit*>("memErrors")->toPlainText().split('\n');
      d.reject();
    });
    return report;
  }

  // What the server's log says of bulk runs.
  QString BulkRunLog() {
    QFile log(QString::fromStdString(site_->fixture().server().logPath()));
    if (!log.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(log.readAll()).split('\n');
    return lines.filter("bulk run").join('\n');
  }

 private slots:
  void init() {
    site_ = std::make_unique<test::PatientSite>();
    zepa::patient::InstallMultipleAssignment(site_->main());
  }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // Three patients of a clinic to RED TEAM: room is asked for exactly three. With one place too
  // few the question comes before anything is sent and No keeps the picks; with room for three
  // they are filed and read back on the server.
  void assignsThePicksWithRoomForExactlyThem() {
    const QString red = site_->EntryIEN("404.51", "RED TEAM");
    const QString blueClinic = site_->EntryIEN("44", "BLUE CLINIC");
    for (const char* dfn : {"5", "6", "8"}) Enroll(dfn, blueClinic);
    const int count = TeamCount(red);
    QVERIFY(count > 0);
    OtherFiles("404.51", red + ",", {{".08", QString::number(count + 2)}});

    TfrmMltAssign* w = Open("RED TEAM");
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Multiple Patient Assignments to Team: RED TEAM"));
    PickSource(*w, "BLUE CLINIC");
    QVERIFY(F(w).cmdSelectEntry->isEnabled());
    QVERIFY(F(w).cmdSelectAll->isEnabled());
    F(w).cmdSelectEntry->click();
    const QStringList picks{"EVANS,GRACE", "EVERS,GEORGE", "GARCIA,ELENA"};
    for (const QString& name : picks) QVERIFY(F(w).SrcList->Names().contains(name));
    QCOMPARE(F(w).lblCount->text(), QString::number(F(w).SrcList->count()));
    Include(*w, picks);
    QVERIFY(F(w).cmdSave->isEnabled());

    dialogs().answer(Button::No);
    F(w).cmdSave->click();
    QCOMPARE(dialogs().messages.size(), 1);
    QCOMPARE(dialogs().messages[0].kind, MsgKind::Confirmation);
    QVERIFY(dialogs().messages[0].text.contains("reach or exceed the maximum"));
    QCOMPARE(F(w).DstList->Names().size(), 3);
    QVERIFY(F(w).cmdSave->isEnabled());
    QVERIFY(!site_->shell().statusMessages.contains("Building Patient List..."));
    QVERIFY(site_->TeamAssignments("5").isEmpty());

    OtherFiles("404.51", red + ",", {{".08", QString::number(count + 4)}});
    F(w).cmdSave->click();
    QCOMPARE(dialogs().messages.size(), 1);  // no question this time
    QCOMPARE(F(w).lblProcessed->text(), QString("3"));
    QCOMPARE(site_->shell().statusMessages.last(), kFiled);
    QCOMPARE(F(w).DstList->count(), 0);
    QVERIFY(!F(w).cmdSave->isEnabled());
    for (const char* dfn : {"5", "6", "8"})
      QVERIFY2(site_->TeamAssignments(dfn).join('|').contains("RED TEAM"), dfn);
    QCOMPARE(TeamCount(red), count + 3);
  }

  // "Select All" for a stop code and a date range files on the server without reading a block,
  // and tells the processed count from the answer.
  void selectAllFilesAWholeStopCode() {
    TfrmMltAssign* w = Open("EMPTY TEAM");
    QVERIFY(w);
    SelectBy(*w, TfrmMltAssign::StopCode);
    QCOMPARE(F(w).lblSource->text(), QString("Select Stop Code:"));
    PickSource(*w, "PRIMARY CARE/MEDICINE");
    dialogs().answer(Button::Yes);
    AnswerRange(QDate(2024, 1, 1), QDate(2024, 1, 31));
    F(w).chkType->setChecked(false);  // both patients have a primary-care team already
    const auto calls = RecordCalls();
    F(w).cmdSelectAll->click();
    QCOMPARE(dialogs().texts(),
             (QStringList{"If you click OK, all patients associated with this Stop Code, for the "
                          "selected date range will be selected.  Do you want to continue?",
                          "2 entries were processed!"}));
    QCOMPARE(w->BeginDate(), QString("3240101"));
    QCOMPARE(w->EndDate(), QString("3240131"));
    QCOMPARE(F(w).lblProcessed->text(), QString("2"));
    QCOMPARE(site_->shell().statusMessages.last(), kFiled);
    QCOMPARE(F(w).SrcList->count(), 0);
    for (const char* dfn : {"1", "3"})
      QVERIFY2(site_->TeamAssignments(dfn).join('|').contains("EMPTY TEAM"), dfn);
    QCOMPARE(calls->procedures, QStringList{"SC FILE ALL PAT TM ASGN"});
    const QString stopCode = site_->EntryIEN("40.7", "PRIMARY CARE/MEDICINE");
    QCOMPARE(calls->filing, (QStringList{"\"TEAM\"=" + site_->EntryIEN("404.51", "EMPTY TEAM"),
                                         "\"DATE\"=" + Today(), "\"SOURCE\"=STOPC^" + stopCode,
                                         "\"BEGIN\"=3240101", "\"END\"=3240131", "\"TYPE\"=99",
                                         "\"RESTRICT\"=0"}));
    QVERIFY2(BulkRunLog().contains("filed 2, skipped 0"), qPrintable(BulkRunLog()));
  }

  // Without "Primary Care Assignment?" a team filing sends "TYPE" "99" and "RESTRICT"; a
  // position filing sends "TYPE" "0" and never "RESTRICT", whose box it does not show.
  void theModesSendTheirTypes() {
    struct Case {
      const char* team;
      const char* position;
      QString caption;
      int choices;
      int help;
    } cases[] = {
        {"EMPTY TEAM", "", "Multiple Patient Assignments to Team: EMPTY TEAM", 5, 70100},
        {"RED TEAM", "RED VACANT", "Multiple Patient Assignments to: RED VACANT in RED TEAM", 6,
         70110},
    };
    for (const Case& c : cases) {
      TfrmMltAssign* w = Open(c.team, c.position);
      QVERIFY(w);
      const bool position = *c.position;
      QCOMPARE(w->windowTitle(), c.caption);
      QCOMPARE(F(w).cboSelectBy->count(), c.choices);
      QCOMPARE(F(w).chkRestrict->isHidden(), position);
      F(w).HelpBtn->click();
      QCOMPARE(dialogs().helps.last().second, c.help);
      F(w).chkRestrict->setChecked(true);  // checked but hidden in position mode
      F(w).chkType->setChecked(false);
      PickSource(*w, "RED CLINIC");
      F(w).cmdSelectEntry->click();
      Include(*w, {"ADAMS,RUTH"});
      const auto calls = RecordCalls();
      F(w).cmdSave->click();
      QCOMPARE(site_->shell().statusMessages.last(), kFiled);
      QStringList expected{"\"TEAM\"=" + site_->EntryIEN("404.51", c.team)};
      if (position) expected << "\"POSITION\"=" + site_->EntryIEN("404.57", c.position);
      expected << "\"DATE\"=" + Today();
      expected << (position ? QStringList{"\"TYPE\"=0"}
                            : QStringList{"\"TYPE\"=99", "\"RESTRICT\"=1"});
      QVERIFY(calls->filing.value(0).startsWith("\"JOB\"="));
      QCOMPARE(calls->filing.mid(1), expected);
      QVERIFY2(BulkRunLog().endsWith("filed 1, skipped 0"), qPrintable(BulkRunLog()));
      F(w).cmdClose->click();
      QTRY_VERIFY(!site_->main().FindChildWindow<TfrmMltAssign>());
    }
  }

  // Another "Select Patients by" empties both lists, picks included.
  void anotherSourceEmptiesBothLists() {
    TfrmMltAssign* w = Open("EMPTY TEAM");
    QVERIFY(w);
    PickSource(*w, "RED CLINIC");
    F(w).cmdSelectEntry->click();
    Include(*w, {"ADAMS,RUTH"});
    QVERIFY(F(w).SrcList->count() > 0);
    SelectBy(*w, TfrmMltAssign::TeamEnrollment);
    QCOMPARE(F(w).SrcList->count(), 0);
    QCOMPARE(F(w).DstList->count(), 0);
    QCOMPARE(F(w).lblSource->text(), QString("Select Team:"));
    QVERIFY(!F(w).cmdSave->isEnabled());
    QVERIFY(!F(w).IncAllBtn->isEnabled() && !F(w).ExAllBtn->isEnabled());
    QVERIFY(!F(w).cmdSelectEntry->isEnabled());
    SelectBy(*w, TfrmMltAssign::NoPCTeam);
    QVERIFY(!F(w).cboSource->isEnabled());
    QVERIFY(F(w).cmdSelectEntry->isEnabled());
    QCOMPARE(F(w).lblSource->text(), QString("PC Patients with no PC Team"));
  }

  // "Position Enrollment" asks for the team first: a team lists its positions, no team goes
  // back to "Clinic Enrollment" with "No team selected".
  void positionEnrollmentAsksForTheTeam() {
    TfrmMltAssign* w = Open("RED TEAM", "RED VACANT");
    QVERIFY(w);
    site_->ChooseTeam("BLUE TEAM");
    SelectBy(*w, TfrmMltAssign::PositionEnrollment);
    QCOMPARE(F(w).lblSource->text(), QString("Select Position:"));
    const QString blue = site_->EntryIEN("404.51", "BLUE TEAM");
    QCOMPARE(w->SourceLister()->Screen, "IF $P(^(0),U,2)=\"" + blue + "\",+$$ACTTP^SCMCTPU(Y)=1");
    site_->ChooseTeam("");  // cancelled
    SelectBy(*w, TfrmMltAssign::PositionEnrollment);
    QCOMPARE(site_->shell().statusMessages.last(), QString("No team selected (beep)"));
    QCOMPARE(F(w).cboSelectBy->currentIndex(), 0);
    QCOMPARE(F(w).cboSelectBy->currentText(), QString("Clinic Enrollment"));
    QCOMPARE(F(w).lblSource->text(), QString("Select Clinic:"));
  }

  // A filing the server refuses files nothing and keeps the picks, with the server's reason:
  // a team, or a position of an active team, that another user inactivated meanwhile.
  void aRefusedFilingKeepsThePicks() {
    struct Case {
      const char *team, *position, *file, *owner, *reason;
    } cases[] = {
        {"EMPTY TEAM", "", "404.58", "EMPTY TEAM", "The team is not active."},
        {"RED TEAM", "RED VACANT", "404.59", "RED VACANT", "The position is not active."},
    };
    for (const Case& c : cases) {
      TfrmMltAssign* w = Open(c.team, c.position);
      QVERIFY(w);
      PickSource(*w, "RED CLINIC");
      F(w).cmdSelectEntry->click();
      Include(*w, {"ADAMS,RUTH"});
      const QString owner = site_->EntryIEN(*c.position ? "404.57" : "404.51", c.owner);
      OtherFiles(c.file, "+1,", {{".01", owner}, {".02", Today()}, {".03", "0"}});
      const int shown = dialogs().messages.size();
      F(w).cmdSave->click();
      QCOMPARE(dialogs().texts().mid(shown),
               QStringList{QString("Filer NOT queued on server!\r") + c.reason});
      QCOMPARE(dialogs().messages.last().kind, MsgKind::Warning);
      QCOMPARE(F(w).DstList->Names(), QStringList{"ADAMS,RUTH"});
      QCOMPARE(F(w).lblProcessed->text(), QString("0"));
      QVERIFY(F(w).cmdSave->isEnabled());
      QVERIFY(!site_->shell().statusMessages.contains(kFiled));
      QVERIFY2(BulkRunLog().isEmpty(), qPrintable(BulkRunLog()));
      F(w).ExAllBtn->click();
      F(w).cmdClose->click();
      QTRY_VERIFY(!site_->main().FindChildWindow<TfrmMltAssign>());
    }
  }

  // A save tells what the server did: "Processed:" is the patients filed, the skipped ones are
  // listed with their reasons, and a save or "Select All" that filed nobody says so.
  void theSavesTellWhoWasFiledAndWhoNot() {
    const QString blueClinic = site_->EntryIEN("44", "BLUE CLINIC");
    for (const char* dfn : {"5", "1"}) Enroll(dfn, blueClinic);
    const QString adamsRefused =
        "ADAMS,RUTH (1): The patient already has a primary care team assignment.";
    TfrmMltAssign* w = Open("EMPTY TEAM");
    QVERIFY(w);
    F(w).chkType->setChecked(true);
    PickSource(*w, "BLUE CLINIC");
    F(w).cmdSelectEntry->click();
    Include(*w, {"EVANS,GRACE", "ADAMS,RUTH"});
    auto report = CaptureReport();
    F(w).cmdSave->click();
    QCOMPARE(F(w).lblProcessed->text(), QString("1"));
    QCOMPARE(site_->shell().statusMessages.last(), kFiled);
    QCOMPARE(*report, (QStringList{" Process: SC FILE PAT TM ASGN", " Errors: 1", "1 of 2 filed.",
                                   adamsRefused}));
    QVERIFY(site_->TeamAssignments("5").join('|').contains("EMPTY TEAM"));
    QVERIFY(!site_->TeamAssignments("1").join('|').contains("EMPTY TEAM"));

    F(w).cmdSelectEntry->click();
    Include(*w, {"ADAMS,RUTH"});
    const int statuses = site_->shell().statusMessages.size();
    report = CaptureReport();
    F(w).cmdSave->click();
    QCOMPARE(F(w).lblProcessed->text(), QString("0"));
    QCOMPARE(dialogs().texts().last(), QString("No patient assignments were filed."));
    QVERIFY(!site_->shell().statusMessages.mid(statuses).contains(kFiled));
    QCOMPARE(*report, (QStringList{" Process: SC FILE PAT TM ASGN", " Errors: 1", "0 of 1 filed.",
                                   adamsRefused}));
    QCOMPARE(F(w).DstList->count(), 0);

    // "Select All" of the clinic's patients not on the team yet: ADAMS and the others are refused.
    SelectBy(*w, TfrmMltAssign::ClinicEnrollment);
    PickSource(*w, "BLUE CLINIC");
    QVERIFY(F(w).cmdSelectAll->isEnabled());
    dialogs().answer(Button::Yes);
    report = CaptureReport();
    F(w).cmdSelectAll->click();
    QCOMPARE(dialogs().texts().mid(dialogs().texts().size() - 2),
             (QStringList{"0 entries were processed!", "No patient assignments were filed."}));
    QCOMPARE(F(w).lblProcessed->text(), QString("0"));
    // Of the clinic's patients (CARTER among them) none could be given the team.
    const int skipped = report->size() - 3;
    QCOMPARE(report->mid(0, 3),
             (QStringList{" Process: SC FILE ALL PAT TM ASGN", QString(" Errors: %1").arg(skipped),
                          QString("0 of %1 filed.").arg(skipped)}));
    QVERIFY(report->contains(adamsRefused));
  }

  // The patients go one call each, with "Sending patient N of M" shown; Cancel stops before the
  // filing call, so nothing is filed and the picks stay.
  void sendingThePicksShowsProgressAndCanBeCancelled() {
    const QString blueClinic = site_->EntryIEN("44", "BLUE CLINIC");
    for (const char* dfn : {"5", "6", "8"}) Enroll(dfn, blueClinic);
    TfrmMltAssign* w = Open("EMPTY TEAM");
    QVERIFY(w);
    PickSource(*w, "BLUE CLINIC");
    F(w).cmdSelectEntry->click();
    const QStringList picks{"EVANS,GRACE", "EVERS,GEORGE", "GARCIA,ELENA"};
    Include(*w, picks);
    const auto calls = RecordCalls();
    QStringList shown;
    TRPCBroker* broker = &site_->main().Broker();
    QObject::connect(broker, &TRPCBroker::callSent, broker, [&](const QString& name) {
      if (name != "SC BLD PAT LIST") return;
      auto* progress = site_->main().findChild<QProgressDialog*>("dlgSendPatients");
      if (!progress) return;  // the opening call
      QVERIFY(progress->isVisible() && progress->isModal());
      shown << progress->labelText();
      if (shown.size() == 2) progress->cancel();
    });
    F(w).cmdSave->click();
    QCOMPARE(shown, (QStringList{"Sending patient 1 of 3", "Sending patient 2 of 3"}));
    QCOMPARE(calls->procedures.filter("SC FILE").size(), 0);
    QCOMPARE(site_->shell().statusMessages.last(),
             QString("Sending cancelled: nothing was filed."));
    QCOMPARE(F(w).DstList->count(), 3);
    QCOMPARE(F(w).lblProcessed->text(), QString("0"));
    QVERIFY(F(w).cmdSave->isEnabled());
    QVERIFY(site_->TeamAssignments("5").isEmpty());
    QVERIFY(!site_->main().findChild<QProgressDialog*>("dlgSendPatients"));
  }

  // Another clinic empties the lists of the one before, picks included; "Select All" is
  // offered for the new one.
  void anotherSourceEntryEmptiesTheLists() {
    TfrmMltAssign* w = Open("EMPTY TEAM");
    QVERIFY(w);
    PickSource(*w, "RED CLINIC");
    F(w).cmdSelectEntry->click();
    Include(*w, {"ADAMS,RUTH"});
    QVERIFY(!F(w).cmdSelectAll->isEnabled());
    PickSource(*w, "BLUE CLINIC");
    QCOMPARE(F(w).SrcList->count(), 0);
    QCOMPARE(F(w).DstList->count(), 0);
    QCOMPARE(F(w).lblCount->text(), QString("0"));
    QVERIFY(!F(w).cmdSave->isEnabled());
    QVERIFY(F(w).cmdSelectAll->isEnabled());
  }

  // Closing with patients in "New Assignments" asks first: No keeps the window and its picks.
  void closingWithPicksAsks() {
    TfrmMltAssign* w = Open("EMPTY TEAM");
    QVERIFY(w);
    PickSource(*w, "RED CLINIC");
    F(w).cmdSelectEntry->click();
    Include(*w, {"ADAMS,RUTH"});
    dialogs().answer(Button::No);
    F(w).cmdClose->click();
    QCOMPARE(dialogs().texts().last(),
             QString("1 patient in \"New Assignments\" has not been saved.\r"
                     "Close the window without saving them?"));
    QVERIFY(site_->main().FindChildWindow<TfrmMltAssign>());
    QCOMPARE(F(w).DstList->count(), 1);
    dialogs().answer(Button::Yes);
    F(w).cmdClose->click();
    QTRY_VERIFY(!site_->main().FindChildWindow<TfrmMltAssign>());
  }

  // Cancelling the effective date of the no-team list builds nothing.
  void cancelledEffectiveDateBuildsNothing() {
    TfrmMltAssign* w = Open("RED TEAM");
    QVERIFY(w);
    SelectBy(*w, TfrmMltAssign::NoPCTeam);
    dialogs().onDialog("TfrmDateRange", [](QDialog& d) {
      QVERIFY(d.findChild<mainwin::DateEntryField*>("txtDtEnd")->isHidden());
      d.reject();
    });
    const auto calls = RecordCalls();
    F(w).cmdSelectEntry->click();
    QCOMPARE(dialogs().dialogs.last(), QString("TfrmDateRange"));
    QCOMPARE(dialogs().texts(), QStringList());
    QCOMPARE(calls->procedures, QStringList());
    QCOMPARE(F(w).SrcList->count(), 0);
  }
};

QTEST_MAIN(TestMltAssign)
#include "mlt_assign_test.moc"
