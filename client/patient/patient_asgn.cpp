/*
 * Shows one patient's details and team assignments, and lets the user add, edit or delete an
 * assignment. PickPatient() or StartFor() brings in a patient through ShowPatient(); LoadPatient()
 * then reads the details and ends in RefreshTeams(), which rebuilds the list. The list lines are
 * tab-separated and also serve as the data store: the commands read the team name, team number and
 * assignment number back from columns 1, 5 and 7. Adding and editing both end in OpenEditor(),
 * which disables this window until EditorClosed() is called. A deletion loads the patient again.
 */
#include "client/patient/patient_asgn.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include "client/broker/broker.h"
#include "client/broker/broker_error.h"
#include "client/broker/piece.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/lister.h"
#include "client/mainwin/helpers/check_deletion.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/capacity.h"
#include "client/mainwin/limits/prompts.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/patient/pat_lookup.h"
#include "client/patient/tabbed_list_box.h"
#include "client/patient/team_asgn_record.h"
#include "client/patient/team_assign.h"
#include "client/session/convert_error.h"
#include "client/session/fm_dates.h"
#include "client/session/shell.h"
#include "client/session/team_summary.h"
#include "client/ui/child_window.h"
#include "client/ui/dialogs.h"
#include "client/ui/help_key.h"
#include "common/dd_numbers.h"
#include "ui_patient_asgn.h"

namespace zepa::patient {
namespace {

namespace patient_file = dd_numbers::patient;
namespace team_file = dd_numbers::team;

constexpr int kHelp = 80000;
constexpr int kNameLength = 50;
constexpr int kIENLength = 15;
constexpr int kEligibilityLength = 40;
const QString kNoData = QStringLiteral("0^No Data Found");

// Counts columns from 1, as the calls of Piece() here do: column 2 of "A", "B" and "C" joined by
// tabs is "B". A column past the end gives an empty string.
QString TabPiece(const QString& line, int n) {
  return line.section(QLatin1Char('\t'), n - 1, n - 1);
}

// A field the last read did not deliver gives an empty string, so callers can put the result
// straight into a label.
QString Value(const TFMGets& gets, const char* field, bool internal = false) {
  const TFMFieldObj* f = gets.FieldObj(QString::fromLatin1(field));
  return f ? (internal ? f->InternalValue : f->ExternalValue) : QString();
}

}  // namespace

TPatientAsgn::TPatientAsgn(mainwin::TfrmMain& main, QWidget* parent)
    : QWidget(parent), main_(main), ui_(std::make_unique<Ui::TPatientAsgn>()) {
  ui::InstallHelpKey(*this, kHelpContext);
  BuildWindow();
  // Taken here and given back in closeEvent(); the two calls must stay a pair.
  main_.TakeOverMenus(mainwin::MainCommand::PatientAssignment);
}

TPatientAsgn::~TPatientAsgn() = default;

void TPatientAsgn::BuildWindow() {
  ui_->setupUi(this);
  // A plain QWidget has no menu bar of its own as a QMainWindow does, so the layout carries it.
  ui_->layoutWindow->setMenuBar(ui_->menuBar);
  ui_->lstTeams->SetTabStops({275, 325, 450});
  ui_->lstTeams->installEventFilter(this);

  getPatient = new TFMGets(this);
  getPatient->setObjectName(QStringLiteral("getPatient"));
  getPatient->setRPCBroker(&main_.Broker());
  getPatient->FileNumber = patient_file::kFile;
  getPatient->FieldNumbers = {patient_file::kName,
                              patient_file::kShortId,
                              patient_file::kPrimaryLongId,
                              patient_file::kPrimaryEligibilityCode,
                              patient_file::kCurrentMeansTestStatus,
                              patient_file::kDateOfBirth,
                              patient_file::kEligibilityVerificationDate,
                              patient_file::kSocialSecurityNumber};
  getPatient->GetsFlags = gfExternal | gfInternal;
  ltrTeams = new TFMLister(this);
  ltrTeams->setObjectName(QStringLiteral("ltrTeams"));
  ltrTeams->setRPCBroker(&main_.Broker());
  ltrTeams->FileNumber = team_file::kFile;
  ltrTeams->FieldNumbers = {team_file::kName, team_file::kTelephoneNumber, team_file::kPurpose,
                            team_file::kDefaultTeamPrinter, team_file::kMaxNumberOfPatients};
  lkpLookUp = new TFMLookUp(this);
  lkpLookUp->setObjectName(QStringLiteral("lkpLookUp"));
  // The lookup works through this same lister. What ScreenTeams() sets on ltrTeams therefore
  // limits the teams offered in the lookup, and the chosen team's line can be found in ltrTeams
  // afterwards.
  lkpLookUp->SetFMLister(ltrTeams);

  // Wraps a handler in a callable without arguments, so signals that carry a flag, an item or
  // nothing are connected in the same way.
  auto guarded = [this](void (TPatientAsgn::*handler)()) {
    return [this, handler] { (this->*handler)(); };
  };
  connect(ui_->cmdNewTeam, &QPushButton::clicked, this, guarded(&TPatientAsgn::AssignTeam));
  connect(ui_->AddtoaTeam1, &QAction::triggered, this, guarded(&TPatientAsgn::AssignTeam));
  connect(ui_->AssignToTeam1, &QAction::triggered, this, guarded(&TPatientAsgn::AssignTeam));
  connect(ui_->cmdEditTeam, &QPushButton::clicked, this, guarded(&TPatientAsgn::EditTeam));
  connect(ui_->EditAssignment1, &QAction::triggered, this, guarded(&TPatientAsgn::EditTeam));
  connect(ui_->EditTeam1, &QAction::triggered, this, guarded(&TPatientAsgn::EditTeam));
  connect(ui_->lstTeams, &QListWidget::itemDoubleClicked, this, guarded(&TPatientAsgn::EditTeam));
  connect(ui_->DeletefromaTeam1, &QAction::triggered, this, guarded(&TPatientAsgn::DeleteTeam));
  connect(ui_->SelectPatient1, &QAction::triggered, this, guarded(&TPatientAsgn::SelectPatient));
  connect(ui_->GetPatient1, &QAction::triggered, this, guarded(&TPatientAsgn::SelectPatient));
  connect(ui_->Exit1, &QAction::triggered, this, &TPatientAsgn::RequestClose);
  connect(ui_->cmdClose, &QPushButton::clicked, this, &TPatientAsgn::RequestClose);
  // The list's selection is not watched; the items are brought up to date just before a menu opens
  // instead.
  connect(ui_->mnuAssignments, &QMenu::aboutToShow, this, &TPatientAsgn::UpdateCommands);
  connect(ui_->mnuPopup, &QMenu::aboutToShow, this, &TPatientAsgn::UpdateCommands);
  connect(ui_->lstTeams, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A list reports the menu position in the coordinates of its viewport, not of its frame, so
    // the viewport has to map it to the screen.
    ui_->mnuPopup->popup(ui_->lstTeams->viewport()->mapToGlobal(at));
  });
}

// Adding needs a patient, editing also needs a line in the list, and deleting needs a selected
// line and the delete right. The edit button is not handled here but in RefreshTeams().
void TPatientAsgn::UpdateCommands() {
  const bool chosen = !patientIEN_.isEmpty();
  const bool lines = ui_->lstTeams->count() > 0;
  ui_->EditAssignment1->setEnabled(lines && chosen);
  ui_->EditTeam1->setEnabled(lines && chosen);
  ui_->AddtoaTeam1->setEnabled(chosen);
  ui_->AssignToTeam1->setEnabled(chosen);
  ui_->DeletefromaTeam1->setEnabled(!ui_->lstTeams->selectedItems().isEmpty() && deleteRight_);
}

// The delete right is asked each time the window is shown: the key may have been given or
// taken since.
void TPatientAsgn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored; they do not ask the server again.
  if (!event->spontaneous()) PrepareCommands();
}

void TPatientAsgn::PrepareCommands() {
  deleteRight_ = session::HasSecurityKey(main_.Broker(), QStringLiteral("SC ZEPA DELETE"));
  UpdateCommands();
}

void TPatientAsgn::Start() {
  UpdateCommands();  // the delete right was asked as the window was shown
  // Cancelling this first lookup closes the window, since it has no patient to show. Cancelling a
  // later one, in SelectPatient(), keeps the present patient.
  if (!PickPatient()) {
    RequestClose();
    return;
  }
  LoadPatient();
  ui::RegainFocus(*this);  // after the lookup
}

void TPatientAsgn::StartFor(const QString& dfn, const QString& name) {
  // Asks for the delete right itself, so the commands are right even if the window has not been
  // shown yet.
  PrepareCommands();
  ShowPatient(dfn, name);
  LoadPatient();
}

// Sets just the number, the name and the heading. LoadPatient() must follow, or the details and
// teams on screen would still be those of the patient before.
void TPatientAsgn::ShowPatient(const QString& dfn, const QString& name) {
  patientIEN_ = dfn;
  patientName_ = name.left(kNameLength);
  ui_->hdrName->setText(patientName_);
}

bool TPatientAsgn::PickPatient() {
  TfrmPatLookup lookup(this);
  if (ui::Exec(lookup) != QDialog::Accepted) return false;
  ShowPatient(lookup.PatientIEN, lookup.PatientName);
  return true;
}

void TPatientAsgn::SelectPatient() {
  if (PickPatient()) LoadPatient();
}

void TPatientAsgn::LoadPatient() {
  // Emptied before the server is asked, so the last patient's teams do not stand under the new
  // name while the data is read or if a call fails.
  ui_->lstTeams->SetLines({});
  getPatient->SetIENS(patientIEN_);
  getPatient->GetData();
  const QString id = Value(*getPatient, patient_file::kPrimaryLongId);
  const QString ssn = Value(*getPatient, patient_file::kSocialSecurityNumber);
  // Without a long id the social security number is shown with dashes: "000001234" becomes
  // "000-00-1234". The last part takes up to five characters, so a letter after the nine digits is
  // kept.
  ui_->lblPtID->setText(!id.isEmpty() ? id
                                      : ssn.mid(0, 3) + QLatin1Char('-') + ssn.mid(3, 2) +
                                            QLatin1Char('-') + ssn.mid(5, 5));
  ui_->lblPrimaryElig->setText(
      Value(*getPatient, patient_file::kPrimaryEligibilityCode).left(kEligibilityLength));
  ui_->lblMeansTest->setText(Value(*getPatient, patient_file::kCurrentMeansTestStatus));
  ui_->lblDob->setText(Value(*getPatient, patient_file::kDateOfBirth));
  ui_->lblVerified->setText(Value(*getPatient, patient_file::kEligibilityVerificationDate));
  const QString date = Piece(mainwin::MeansTestStatus(main_.Broker(), patientIEN_), 2).left(20);
  QString shown;
  // The date comes in FileMan form, with years counted from 1700: 3240315 is shown as "MAR 15,
  // 2024". The C locale keeps the month names English on every system. A date that cannot be
  // converted leaves the label empty instead of stopping the load.
  try {
    if (!date.isEmpty())
      shown = QLocale::c()
                  .toString(session::FMDateToDate(date), QStringLiteral("MMM dd, yyyy"))
                  .toUpper();
  } catch (const session::EConvertError&) {
    shown.clear();
  }
  ui_->lblMTDate->setText(shown);
  RefreshTeams();
}

QString TPatientAsgn::WaitListText(const QString& meansTestLine) const {
  // Piece 10 is the waiting-list number and the teams waited for; above 2 the patient waits.
  const QString waiting = Piece(meansTestLine, 10);
  // "3;BLUE" gives "On Wait List BLUE"; "2;BLUE" gives nothing. A missing piece counts as 0 and
  // gives nothing either.
  if (waiting.section(QLatin1Char(';'), 0, 0).toInt() <= 2) return {};
  return QStringLiteral("On Wait List ") + waiting.section(QLatin1Char(';'), 1, 1);
}

void TPatientAsgn::RefreshTeams() {
  // "0" stands for no primary care team. It is set again on each refresh, so a team found for an
  // earlier patient or before a deletion is not handed to the next editor.
  currentPCTeam_ = QStringLiteral("0");
  teamLines_.clear();
  const bool all = main_.ShowAllTeamAssignments();
  // This is a string of two quote characters, not an empty one. It fills the three arguments
  // unless the main window is set to show all assignments; then two fixed dates and an empty
  // string are sent.
  const QString none = QStringLiteral("\"\"");
  QStringList found;
  session::PatientTeamList(main_.Broker(), patientIEN_, all ? QStringLiteral("2900101") : none,
                           all ? QStringLiteral("3991231") : none, all ? QString() : none, found);
  // Taken once before the loop, so that all lines are judged against the same day, even around
  // midnight.
  const int today = session::DateToFM(QDate::currentDate()).toInt();
  for (const QString& line : found) {
    const TrcdTeam team = FormatTeamLine(line, today);
    // If several lines name a primary care team, the last one counts.
    if (team.PrimaryCareTeam != QLatin1String("0")) currentPCTeam_ = team.PrimaryCareTeam;
    teamLines_ << team.Line;
  }
  ui_->lstTeams->SetLines(teamLines_, &IsDischargedLine);
  ui_->cmdEditTeam->setEnabled(!teamLines_.isEmpty());
  ui_->hdrWaitList->setText(WaitListText(mainwin::MeansTestStatus(main_.Broker(), patientIEN_)));
}

void TPatientAsgn::AssignTeam() {
  if (!mainwin::EnoughMemory())
    throw mainwin::EInsufficientMemory(QStringLiteral(
        "Insufficient memory to open the Team Assignment form.\rPlease close ZEPA and restart "
        "the application."));
  // Must come before Execute(): it drops the rows and search text of the last lookup and builds
  // the screen for the present patient.
  ScreenTeams();
  lkpLookUp->Title = QStringLiteral("Select Team Assignment");
  lkpLookUp->SetAllowNew(false);
  bool isNew = false;
  if (!lkpLookUp->Execute(isNew)) return;
  const QString team = lkpLookUp->SelectedIEN.left(kIENLength);
  // The lookup returns just the entry number; the name is piece 2 of the team's line, still held
  // by the lister.
  AssignChosenTeam(team, Piece(FindEntryLine(*ltrTeams, team, 1), 2));
}

void TPatientAsgn::ScreenTeams() {
  ltrTeams->RecordList.Clear();
  ltrTeams->PartList.clear();
  // In FileMan's lister "*" asks for all entries instead of a limited number, so a team is not
  // missed because the list was cut short.
  ltrTeams->Number = QStringLiteral("*");
  // The screen is M code the server runs for each team, with Y as the team's entry number. For
  // patient 12 with active teams only it reads "IF $$OKACPTTM^SCMCTMU2(12,Y,,1)". It needs
  // patientIEN_ to be set.
  ltrTeams->Screen =
      QStringLiteral("IF $$OKACPTTM^SCMCTMU2(") + patientIEN_ + QStringLiteral(",Y,,") +
      (main_.ActiveOnly() ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(')');
}

bool TPatientAsgn::OfferTeam(const QString& team, const QString& teamName) {
  for (int row = 0; row < ui_->lstTeams->count(); ++row) {
    const QString line = ui_->lstTeams->Line(row);
    // A patient already on the team and not discharged gets that assignment opened for editing
    // instead of a second one. The row is selected first because EditTeam() works on the selected
    // line. The result tells whether an editor is there.
    if (TabPiece(line, 5) == team && !IsDischargedLine(line)) {
      ui_->lstTeams->setCurrentRow(row);
      EditTeam();
      return Editor() != nullptr;
    }
  }
  // The team must pass the lookup's screen, as a team chosen in the lookup does.
  ScreenTeams();
  // Fetches the screened list without showing the lookup. A team not found in it was turned down
  // by the screen.
  ltrTeams->FetchList(nullptr);
  if (FindEntryLine(*ltrTeams, team, 1).isEmpty()) {
    ui::MessageDlg(ui::MsgKind::Information,
                   teamName + QStringLiteral(" does not accept this patient now."), ui::Button::Ok);
    return false;
  }
  return AssignChosenTeam(team, teamName);
}

bool TPatientAsgn::AssignChosenTeam(const QString& team, const QString& teamName) {
  // A summary that could not be read stops here: its counts and marks would be guesses.
  session::dmcTeam->ReadTeamSummary(team);
  // This refers to shared session data, not a copy: ReadTeamSummary() above must have run for this
  // team, and reading another team before the checks below are done would change their values.
  const session::TTeamSummary& summary = session::TeamSummary;
  if (summary.ErrorCode != 0 || summary.ErrorText != QLatin1String("<none>")) {
    ui::MessageDlg(ui::MsgKind::Error, summary.ErrorText, ui::Button::Ok);
    return false;
  }
  if (!session::dmcTeam->FMGetsTeam->Errors().empty()) {
    session::dmcTeam->FMGetsTeam->ShowErrors();
    return false;
  }
  // A closed team is not refused outright; the user may confirm it and go on to the capacity
  // check.
  if (summary.Closed && !mainwin::ConfirmClosedTeam()) return false;
  const QString node = mainwin::GlobalNode(
      main_.Broker(), QStringLiteral("^SCTM(404.51,") + team + QStringLiteral(",0)"));
  // Piece 5 of the team's zero node decides what the capacity check is given. For patient 12 and
  // team 34 it is "12^34" when the piece is "1", and "-" otherwise.
  const QString assignment = Piece(node, 5) == QLatin1String("1")
                                 ? patientIEN_ + QLatin1Char('^') + team
                                 : QStringLiteral("-");
  // A team without a maximum takes any number of patients.
  const TFMFieldObj* maximum =
      session::dmcTeam->FMGetsTeam->FieldObj(team_file::kMaxNumberOfPatients);
  const bool limited = maximum && !maximum->InternalValue.isEmpty();
  if (limited && !mainwin::CheckTeamCapacity(summary.Actual, summary.Allowed, assignment))
    return false;

  // Existing and the assignment number are left at their defaults here; EditTeam() sets both.
  TTeamAsgnRecord record;
  record.TeamName = teamName.left(30);
  record.PatientIEN = patientIEN_.left(kIENLength);
  record.PatientName = patientName_.left(30);
  record.TeamIEN = team;
  record.Owner = this;
  OpenEditor(record);
  return true;
}

void TPatientAsgn::EditTeam() {
  if (!mainwin::EnoughMemory())
    throw mainwin::EInsufficientMemory(QStringLiteral(
        "Insufficient memory to open the Team Assignment form.\rPlease close ZEPA and restart "
        "the application."));
  const QString line = ui_->lstTeams->SelectedLine();
  // Reached from the button, the menus, a double click, the keyboard and OfferTeam(). With no line
  // selected there is nothing to edit.
  if (line.isEmpty()) return;
  TTeamAsgnRecord record;
  record.TeamName = TabPiece(line, 1).left(30);
  record.TeamIEN = TabPiece(line, 5).left(kIENLength);
  // Column 3 may hold more text after the date; the part before the first space is what gets
  // converted to FileMan form.
  record.DateAssigned =
      session::TextDateToFM(TabPiece(line, 3).section(QLatin1Char(' '), 0, 0)).left(25);
  record.TeamAssignIEN = TabPiece(line, 7).left(25);
  record.PatientIEN = patientIEN_.left(kIENLength);
  record.PatientName = patientName_.left(30);
  record.Owner = this;
  record.Existing = 1;
  // A "*" in column 2 marks the primary care team.
  record.PrimaryCare = TabPiece(line, 2) == QLatin1String("*") ? 1 : 0;
  OpenEditor(record);
}

void TPatientAsgn::OpenEditor(const TTeamAsgnRecord& record) {
  auto* editor = new TfrmTeamAssign(main_, record, currentPCTeam_);
  editor_ = editor;
  QMdiSubWindow* sub = main_.AddChildWindow(editor);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The overview waits while any editor is open: another editor or another patient here would
  // act on what this one is changing.
  if (parentWidget()) parentWidget()->setEnabled(false);
  setEnabled(false);
  // Runs after the overview is disabled and before the editor is shown, so the editor appears with
  // its data already set up.
  editor->InitializeAssignment();
  sub->show();
  main_.ActivateChildWindow(sub);
}

TfrmTeamAssign* TPatientAsgn::Editor() const {
  // The cast passes a null pointer through, so the result is null while no editor is held;
  // OfferTeam() relies on this.
  return qobject_cast<TfrmTeamAssign*>(editor_.data());
}

void TPatientAsgn::EditorClosed() {
  // Undoes both steps of OpenEditor(). Enabling the frame alone would not do, because Qt keeps a
  // child disabled that was disabled by its own call.
  if (parentWidget()) parentWidget()->setEnabled(true);
  setEnabled(true);
}

void TPatientAsgn::DeleteTeam() {
  const QString line = ui_->lstTeams->SelectedLine();
  // The right is tested here too, so the deletion does not depend on the menu item's state alone.
  if (line.isEmpty() || !deleteRight_) return;
  // Column 7 is the number of the assignment; column 5 would be the team itself, which must not be
  // deleted.
  const QString assignment = TabPiece(line, 7).left(kIENLength);
  const QString team = TabPiece(line, 1).trimmed();
  QString message;
  // The server decides first whether the assignment may go, so the user is not asked to confirm a
  // deletion that would be refused. Its reason is shown, or a general text when it gives none.
  if (!mainwin::CheckDeletion(main_.Broker(), mainwin::kDeleteTeamAssignment, assignment,
                              message)) {
    ui::MessageDlg(
        ui::MsgKind::Information,
        message.isEmpty() ? QStringLiteral("This team assignment cannot be deleted!") : message,
        ui::Button::Ok | ui::Button::Help, kHelp);
    return;
  }
  if (ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You are about to delete the ") + team +
                         QStringLiteral("\rTeam assignment for ") + patientName_.trimmed() +
                         QStringLiteral("\rDo you want to do this?"),
                     ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
    return;
  if (mainwin::DeleteEntry(main_.Broker(), QStringLiteral("^SCPT(404.42,"), assignment)) {
    session::StatusMessage(
        QStringLiteral("The ") + team + QStringLiteral(" assignment was deleted."), false);
    // Reading the patient again removes the line and also works out the current primary care team
    // anew, which may have been the deleted one.
    LoadPatient();
  } else {
    ui::MessageDlg(ui::MsgKind::Warning,
                   QStringLiteral("There was a problem deleting this assignment."),
                   ui::Button::Ok | ui::Button::Help, kHelp);
  }
}

bool TPatientAsgn::eventFilter(QObject* watched, QEvent* event) {
  // Space, and Enter as in every list, edit the chosen assignment.
  if (watched == ui_->lstTeams && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The key is consumed, so the list does not act on it as well.
      EditTeam();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TPatientAsgn::RequestClose() {
  QWidget* frame = parentWidget() ? parentWidget() : this;
  // The close waits until control is back in the event loop, so the window does not go away under
  // the handler that asked for it. The frame around this widget is closed where there is one, so
  // that no empty frame is left behind.
  QTimer::singleShot(0, frame, &QWidget::close);
}

void TPatientAsgn::closeEvent(QCloseEvent* event) {
  main_.GiveBackMenus(mainwin::MainCommand::PatientAssignment);
  QWidget::closeEvent(event);
}

}  // namespace zepa::patient
