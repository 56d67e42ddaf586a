/*
 * Runs the team window from construction to close: it ties the controls to one gets, filer and
 * validator, loads the team named by Profile.TeamIEN under a server lock, and steps to other teams
 * by name. A read goes from getTeamData into the controls; edits collect in flrTeamData until they
 * are saved or dropped, and the menus, the unsaved-changes question and closing look there for
 * pending work. Profile.TeamIEN also names the lock, so a team has to be unlocked before that
 * number is replaced. The constructor only builds the window; Start must follow to fill the lists,
 * get a team and enable the window.
 */
#include "client/setup/team_profile.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/lister.h"
#include "client/datadict/validator.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/field_checks.h"
#include "client/mainwin/limits/prompts.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/pickers.h"
#include "client/setup/autolink_command.h"
#include "client/setup/data_components.h"
#include "client/setup/lock_wait.h"
#include "client/setup/position_setup_command.h"
#include "client/setup/status_history.h"
#include "client/setup/status_marks.h"
#include "client/ui/dialogs.h"
#include "client/ui/help_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/window_menus.h"
#include "common/dd_numbers.h"
#include "ui_team_profile.h"

namespace zepa::setup {

namespace {
namespace team = dd_numbers::team;

const QString kTeamFile = team::kFile;
const QString kNoSelection = QStringLiteral("No Selection");

// Locking and unlocking both build their reference here, because a lock is released only by the
// same name it was taken under. Team 12 gives ^SCTM(404.51,12).
QString LockReference(const QString& teamIEN) {
  return QStringLiteral("^SCTM(404.51,") + teamIEN + QLatin1Char(')');
}

}  // namespace

// The order of the steps matters. BindControls hands out the components made by CreateComponents,
// ConnectHandlers connects the actions made by CreateMenus, and eventFilter uses history_ without
// a null check, so the History page is configured before the handlers are connected.
TfrmTeamProfile::TfrmTeamProfile(mainwin::TfrmMain& main, QWidget* parent)
    : QWidget(parent),
      main_(main),
      broker_(main.Broker()),
      ui_(std::make_unique<Ui::TfrmTeamProfile>()) {
  ui_->setupUi(this);
  // Qt deletes the window once a close is accepted, and Start can close it, so a caller must not
  // count on the pointer still being valid after Start.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedWidth(kClientWidth);
  CreateComponents();
  BindControls();
  CreateMenus();
  ConfigureHistory();
  ConnectHandlers();
  // ConnectHandlers has already run, so if this changes the page, the tab handler sees it and
  // previousTab_ follows.
  ui_->tabTeam->setCurrentWidget(ui_->tabGeneral);
  ui_->cmdSave->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  SetHeader(kNoSelection);
  // The commands follow the window's state at all times, not only when a menu opens.
  // F1 opens the page's topic, as Help does.
  ui::InstallHelpKey(*this, [this] { return HelpTopic(); });
  // Created last because its callback, UpdateMenuItems, reads the actions, both team and history
  // objects and the controls, which must all exist by then.
  state_ = std::make_unique<ui::WindowState>(*this, [this] { UpdateMenuItems(); });
}

// Defined here and not in the header because ui_ is a unique_ptr to a class the header only
// forward-declares; destroying it needs the full type from ui_team_profile.h.
TfrmTeamProfile::~TfrmTeamProfile() = default;

void TfrmTeamProfile::CreateComponents() {
  getTeamData = Named<TFMGets>(this, "getTeamData", broker_);
  getTeamData->FileNumber = kTeamFile;
  getUpdate = Named<TFMGets>(this, "getUpdate", broker_);
  getUpdate->FileNumber = kTeamFile;
  // Limited to the two current dates, so that reading them again does not fetch the fields the
  // user may be editing.
  getUpdate->FieldNumbers = {team::kCurrentActivationDate, team::kCurrentInactivationDate};
  getHistory = Named<TFMGets>(this, "getHistory", broker_);
  getHistory->FileNumber = dd_numbers::team_history::kFile;
  // Team changes and history changes have separate filers, so clearing or filing one leaves what
  // is queued in the other alone. The pending check in UpdateMenuItems and the question on closing
  // look at flrTeamData only.
  flrTeamData = Named<TFMFiler>(this, "flrTeamData", broker_);
  flrTHistory = Named<TFMFiler>(this, "flrTHistory", broker_);
  ValTeam = Named<TFMValidator>(this, "ValTeam", broker_);
  valHistory = Named<TFMValidator>(this, "valHistory", broker_);

  ltrLook = NewLister(this, "ltrLook", kTeamFile, QStringLiteral("*"), broker_);
  ltrPurpose =
      NewLister(this, "ltrPurpose", dd_numbers::team_purpose::kFile, QStringLiteral("*"), broker_);
  ltrInstitution = NewLister(this, "ltrInstitution", dd_numbers::institution::kFile,
                             QStringLiteral("10"), broker_);
  ltrService = NewLister(this, "ltrService", dd_numbers::service_section::kFile,
                         QStringLiteral("15"), broker_);
  ltrPrinter =
      NewLister(this, "ltrPrinter", dd_numbers::device::kFile, QStringLiteral("10"), broker_);
  ltrReasons = NewLister(this, "ltrReasons", dd_numbers::status_change_reason::kFile,
                         QStringLiteral("*"), broker_);
  // The screen is M code that the server runs for each candidate reason; a reason is listed only
  // when the IF comes out true.
  ltrReasons->Screen = QStringLiteral("IF $$RSNDICS^SCAPMCU1(\"ZM1\")");
  ltrStatus =
      NewLister(this, "ltrStatus", dd_numbers::team_history::kFile, QStringLiteral("*"), broker_);
  // Keep this order: with the entry number in front it matches the IEN ^ owner ^ date ^ status
  // layout that TStatusHistory gives for its Lines.
  ltrStatus->FieldNumbers = {dd_numbers::status_history::kOwner,
                             dd_numbers::status_history::kEffectiveDate,
                             dd_numbers::status_history::kStatus};
  lkpLookUp = new TFMLookUp(this);
  lkpLookUp->setObjectName(QStringLiteral("lkpLookUp"));
  // The lookup and StepFrom share ltrLook. OpenTeam therefore sets the lister up afresh before
  // each lookup, and StepFrom puts back the settings it changed.
  lkpLookUp->SetFMLister(ltrLook);
}

void TfrmTeamProfile::BindControls() {
  Ui::TfrmTeamProfile& f = *ui_;
  // Ties a control to its field and to the shared gets, filer and validator, so a single
  // GetAndFill on getTeamData serves the whole window and changes gather in one filer. The gets
  // reads by its own FieldNumbers, so a newly bound field must be added to that list below as
  // well.
  auto bind = [this](TFMDataControl& control, const char* field) {
    control.FMField = QLatin1String(field);
    control.SetFMGets(getTeamData);
    control.SetFMFiler(flrTeamData);
    control.SetFMValidator(ValTeam);
  };
  bind(*f.txtTeamName, team::kName);
  f.txtTeamName->FMRequired = true;
  f.txtTeamName->SetFMDisplayName(QStringLiteral("Team Name"));
  bind(*f.txtPhone, team::kTelephoneNumber);
  bind(*f.cboPurpose, team::kPurpose);
  f.cboPurpose->SetFMLister(ltrPurpose);
  f.cboPurpose->FMRequired = true;
  f.cboPurpose->SetFMDisplayName(QStringLiteral("Team Purpose"));
  bind(*f.cboDevice, team::kDefaultTeamPrinter);
  f.cboDevice->SetFMLister(ltrPrinter);
  bind(*f.cboService, team::kServiceDepartment);
  f.cboService->SetFMLister(ltrService);
  f.cboService->FMRequired = true;
  f.cboService->SetFMDisplayName(QStringLiteral("Service"));
  bind(*f.cboInstitution, team::kInstitution);
  f.cboInstitution->SetFMLister(ltrInstitution);
  f.cboInstitution->FMRequired = true;
  f.cboInstitution->SetFMDisplayName(QStringLiteral("Team Institution"));
  bind(*f.txtAllowed, team::kMaxNumberOfPatients);
  bind(*f.chkCare, team::kPrimaryCareTeam);
  bind(*f.chkClosed, team::kClosedToFurtherAssignment);
  bind(*f.chkAutoAssign, team::kAutoAssignFromClinic);
  bind(*f.chkAutoDischarge, team::kAutoDischargeFromClinic);
  bind(*f.chkRestrict, team::kRestrictConsults);
  for (TFMCheckBox* box :
       {f.chkCare, f.chkClosed, f.chkAutoAssign, f.chkAutoDischarge, f.chkRestrict}) {
    // These are the internal values of the yes/no fields. ReadTeam relies on them when it compares
    // the value of chkCare with "1" to set Profile.TeamPrimaryCare.
    box->FMValueChecked = QStringLiteral("1");
    box->FMValueUnchecked = QStringLiteral("0");
  }
  bind(*f.txtDescription, team::kDescription);
  f.txtDescription->FMMemoStyle = msWrapped;
  f.txtDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  bind(*f.lblActual, team::kActualNumberOfPatients);
  bind(*f.lblEffective, team::kCurrentActivationDate);
  bind(*f.lblCurrentInact, team::kCurrentInactivationDate);
  // The fields in the order they are read; the current status has no control.
  getTeamData->FieldNumbers = {team::kMaxNumberOfPatients,
                               team::kName,
                               team::kTelephoneNumber,
                               team::kServiceDepartment,
                               team::kInstitution,
                               team::kPurpose,
                               team::kDescription,
                               team::kPrimaryCareTeam,
                               team::kRestrictConsults,
                               team::kClosedToFurtherAssignment,
                               team::kActualNumberOfPatients,
                               team::kCurrentStatus,
                               team::kCurrentActivationDate,
                               team::kCurrentInactivationDate,
                               team::kDefaultTeamPrinter,
                               team::kAutoAssignFromClinic,
                               team::kAutoDischargeFromClinic};
  // The labels of the current dates show the fresh values of getUpdate too.
  f.lblEffective->SetFMFiler(nullptr);
  f.lblCurrentInact->SetFMFiler(nullptr);
  // bind gave this label flrTeamData like the other controls. Taking the filer away again leaves
  // the patient count as display only, so it is not filed with the team.
  f.lblActual->SetFMFiler(nullptr);
}

void TfrmTeamProfile::CreateMenus() {
  menuBar = ui::AddWindowMenuBar(*this);
  auto item = [this](QMenu* menu, const char* name, const QString& text,
                     const QKeySequence& keys = {}) {
    return ui::AddMenuItem(*this, *menu, name, text, keys);
  };
  mnuFile = ui::AddWindowMenu(*menuBar, "mnuFile", QStringLiteral("&File"));
  Save1 = item(mnuFile, "Save1", QStringLiteral("&Save"));
  OpenTeam1 = item(mnuFile, "OpenTeam1", QStringLiteral("&Open Team..."), Qt::CTRL | Qt::Key_O);
  NewTeam1 = item(mnuFile, "NewTeam1", QStringLiteral("&New Team"), Qt::CTRL | Qt::Key_N);
  mnuFile->addSeparator();
  Exit1 = item(mnuFile, "Exit1", QStringLiteral("E&xit"));
  mnuEdit = ui::AddWindowMenu(*menuBar, "mnuEdit", QStringLiteral("&Edit"));
  Undo1 = item(mnuEdit, "Undo1", QStringLiteral("&Undo"), Qt::CTRL | Qt::Key_Z);
  mnuEdit->addSeparator();
  NextTeam1 = item(mnuEdit, "NextTeam1", QStringLiteral("Next &Team"), Qt::CTRL | Qt::Key_U);
  PreviousTeam1 =
      item(mnuEdit, "PreviousTeam1", QStringLiteral("&Previous Team"), Qt::CTRL | Qt::Key_D);
  mnuEdit->addSeparator();
  RemoveTeam1 = item(mnuEdit, "RemoveTeam1", QStringLiteral("&Remove Team"));
  DeleteHistoryEntry1 =
      item(mnuEdit, "DeleteHistoryEntry1", QStringLiteral("&Delete History Entry"));
  AutoLinks1 = item(mnuEdit, "AutoLinks1", QStringLiteral("&Auto-Links"));
  popTeam = new QMenu(this);
  popTeam->setObjectName(QStringLiteral("popTeam"));
  // The popup items have actions of their own and carry no shortcut keys: in Qt the same key on
  // two active actions is ambiguous and triggers neither. Handlers and enabling must therefore
  // name both actions of a pair, as ConnectHandlers and UpdateNavigation do.
  popSave = item(popTeam, "popSave", QStringLiteral("&Save"));
  popOpen = item(popTeam, "popOpen", QStringLiteral("&Open..."));
  popNew = item(popTeam, "popNew", QStringLiteral("&New"));
  popNextTeam = item(popTeam, "popNextTeam", QStringLiteral("Next &Team"));
  popPreviousTeam = item(popTeam, "popPreviousTeam", QStringLiteral("&Previous Team"));
  popUndo = item(popTeam, "popUndo", QStringLiteral("&Undo"));
}

void TfrmTeamProfile::ConnectHandlers() {
  Ui::TfrmTeamProfile& f = *ui_;
  auto on = [this](QAction* action, auto handler) {
    connect(action, &QAction::triggered, this, handler);
  };
  // The menu and popup Save run SaveMenuClick, while the Save button runs cmdSaveClick, so a
  // change to one path does not reach the other.
  for (QAction* save : {Save1, popSave}) on(save, [this] { SaveMenuClick(); });
  for (QAction* open : {OpenTeam1, popOpen}) on(open, [this] { OpenClick(); });
  for (QAction* next : {NewTeam1, popNew}) on(next, [this] { NewClick(); });
  for (QAction* next : {NextTeam1, popNextTeam})
    on(next, [this] { StepTeam(QStringLiteral("F")); });
  for (QAction* prev : {PreviousTeam1, popPreviousTeam})
    on(prev, [this] { StepTeam(QStringLiteral("B")); });
  for (QAction* undo : {Undo1, popUndo}) on(undo, [this] { UndoClick(); });
  on(Exit1, [this] { close(); });
  on(RemoveTeam1, [this] { RemoveTeamClick(); });
  on(DeleteHistoryEntry1, [this] { DeleteHistoryEntryClick(); });
  on(AutoLinks1, [this] { AutoLinksClick(); });

  connect(f.cmdSave, &QPushButton::clicked, this, [this] { cmdSaveClick(); });
  connect(f.cmdUndo, &QPushButton::clicked, this, &TfrmTeamProfile::UndoClick);
  connect(f.cmdClose, &QPushButton::clicked, this, &QWidget::close);
  connect(f.cmdHelp, &QPushButton::clicked, this, &TfrmTeamProfile::HelpClick);
  connect(f.cmdPositions, &QPushButton::clicked, this, &TfrmTeamProfile::PositionsClick);
  connect(f.cmdAutoLinks, &QPushButton::clicked, this, &TfrmTeamProfile::AutoLinksClick);

  // Runs a handler when the widget loses the focus. The exit rules of the text fields and lookup
  // combos hang on this, which is why closeEvent has to call LeaveFocusedField itself when the
  // focus has not moved.
  auto left = [this](QWidget* widget, auto handler) {
    connect(new FocusTracker(*widget), &FocusTracker::left, this, handler);
  };
  left(f.txtTeamName, [this] { TeamNameLeft(); });
  left(f.txtPhone, [this] { EditLeft(*ui_->txtPhone); });
  left(f.txtAllowed, [this] { EditLeft(*ui_->txtAllowed); });
  left(f.txtDescription, [this] { DescriptionLeft(); });
  for (TFMComboBoxLookUp* combo : {f.cboService, f.cboInstitution, f.cboDevice}) {
    left(combo, [this, combo] { LookupComboLeft(*combo); });
    connect(new FocusTracker(*combo), &FocusTracker::entered, this, [this, combo] {
      combo->setPalette(QPalette());
      if (combo == ui_->cboInstitution) {
        // Searched again from its text when left; only a chosen item gives it a value, so
        // typed text never files the institution held before.
        const QString text = combo->currentText();
        // clear() empties the edit text along with the list, hence the copy taken before it and
        // the setEditText after it. Both steps can emit editTextChanged, so AnyTextChanged may run
        // although the user has typed nothing yet.
        combo->clear();
        combo->InternalValue.clear();
        combo->setEditText(text);
      }
    });
    connect(combo, &QComboBox::editTextChanged, this, &TfrmTeamProfile::AnyTextChanged);
    combo->installEventFilter(this);
  }
  // activated comes from a choice by the user and not from filling the combo in code, so loading a
  // team does not turn Save and Undo on through this handler.
  connect(f.cboDevice, &QComboBox::activated, this, [this] {
    ui_->cmdSave->setEnabled(true);
    ui_->cmdUndo->setEnabled(true);
  });
  connect(f.cboPurpose, &QComboBox::activated, this, &TfrmTeamProfile::PurposeChosen);
  // Unlike activated and clicked, textChanged also fires when code fills the fields; ReadTeam sets
  // filling_ around its fill to mark that case.
  for (TFMEdit* edit : {f.txtTeamName, f.txtPhone, f.txtAllowed})
    connect(edit, &QLineEdit::textChanged, this, &TfrmTeamProfile::AnyTextChanged);
  connect(f.txtDescription, &QPlainTextEdit::textChanged, this,
          [this] { AnyTextChanged(ui_->txtDescription->toPlainText()); });
  // clicked is not emitted when code sets a box, so showing a loaded team does not count as a
  // change by the user.
  for (TFMCheckBox* box :
       {f.chkCare, f.chkClosed, f.chkAutoAssign, f.chkAutoDischarge, f.chkRestrict})
    connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxClicked(*box); });
  connect(f.tabTeam, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* page = ui_->tabTeam->widget(index);
    // While an entry is open on the History page, the page stays.
    if (previousTab_ == ui_->tabTeam->indexOf(ui_->tabHistory) && page != ui_->tabHistory &&
        ui_->cmdStatusCancel->isEnabled()) {
      // currentChanged arrives after the page has turned, so the page is turned back. That calls
      // this handler again with the History page, which passes the test. With History at index 2
      // and a click on page 0, the inner call stores 2 in previousTab_ and the outer call returns
      // without storing 0.
      ui_->tabTeam->setCurrentWidget(ui_->tabHistory);
      return;
    }
    previousTab_ = index;
    if (page == ui_->tabSettings) SettingsShown();
  });
}

// Three jobs share this filter. The date field turning on or off updates navigation at once; a key
// goes first to the History page, which swallows it by returning true; and the three lookup combos
// then get their own key handling, after which the key still travels on to the combo.
bool TfrmTeamProfile::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::EnabledChange && watched == ui_->txtStatusDate) UpdateNavigation();
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (history_->HandleKey(watched, *key)) return true;
    if (auto* combo = qobject_cast<QComboBox*>(watched))
      if (combo == ui_->cboService || combo == ui_->cboInstitution || combo == ui_->cboDevice)
        mainwin::ComboKeyDown(*combo, *key);
  }
  return QWidget::eventFilter(watched, event);
}

QString TfrmTeamProfile::HeaderText() const {
  return ui_->hdrTeamName->text();
}

void TfrmTeamProfile::SetHeader(const QString& name) {
  ui_->hdrTeamName->setText(name);
}

bool TfrmTeamProfile::TeamFiled() const {
  // Guards each unlock in this code, since a team without an entry number on the server has no
  // lock to release.
  return TProfile::Filed(Profile.TeamIEN);
}

bool TfrmTeamProfile::DeleteKey() const {
  return main_.HasDeleteKey();
}

bool TfrmTeamProfile::SiteAutoLinks() const {
  return main_.SiteAutoLinks();
}

// An existing team is locked and read by LoadTeam; "+1" takes no lock and asks for a name instead.
// If either fails, the window closes without a question, because there is nothing to save yet.
void TfrmTeamProfile::Start() {
  ui_->cboPurpose->LoadList();
  ui_->cboReasons->LoadList();
  if (Profile.TeamIEN != QLatin1String("+1")) {
    if (!LoadTeam()) {
      CloseWithoutAsking();
      return;
    }
  } else if (!AskNewTeamName(QStringLiteral("Team Name"), QStringLiteral("Enter New Team Name:"))) {
    CloseWithoutAsking();
    return;
  }
  ui_->cmdAutoLinks->setEnabled(SiteAutoLinks() && TeamFiled());
  // Switched off after the load and not before it, because filling the fields runs their change
  // handlers.
  ui_->cmdSave->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  // Must come before setFocus, since a disabled widget does not take the focus in Qt.
  setEnabled(true);
  // A new team's name is asked while the window is disabled; its phone is next.
  if (IsNewTeam) ui_->txtPhone->setFocus(Qt::OtherFocusReason);
}

// Asks again after each refused name and ends only with an accepted one or a cancel. A cancel
// gives no value at all, whereas an empty entry is still a name and goes to AcceptNewTeamName.
// Names are checked in capitals: "blue team" is tried as "BLUE TEAM".
bool TfrmTeamProfile::AskNewTeamName(const QString& caption, const QString& prompt) {
  for (;;) {
    const std::optional<QString> name = ui::InputBox(caption, prompt, QString());
    if (!name) return false;
    if (AcceptNewTeamName(name->toUpper())) return true;
  }
}

// The lock comes before the read, so the values shown are those read while this window holds the
// team. When the lock is refused nothing has been touched yet: the controls still show the earlier
// team, though Profile.TeamIEN already holds the new number, and the caller has to deal with that.
bool TfrmTeamProfile::LoadTeam() {
  if (!LockShowingWait(broker_, LockReference(Profile.TeamIEN), QStringLiteral("10"),
                       QStringLiteral("team"),
                       QStringLiteral("Sorry, This team is currently locked.")))
    return false;
  ReadTeam();
  // Set before UpdateNavigation below, which keeps stepping, Open and New off while IsNewTeam is
  // true.
  IsNewTeam = false;
  RestoreColours();
  ui_->tabHistory->setEnabled(true);
  LoadHistoryList();
  // Follows the loading of the list, so that nothing queued for the earlier team or during loading
  // remains to be filed.
  flrTHistory->Clear();
  UpdateNavigation();
  ui_->cmdPositions->setEnabled(true);
  ui_->cmdAutoLinks->setEnabled(SiteAutoLinks());
  return true;
}

void TfrmTeamProfile::ReadTeam() {
  // The fill replaces the text in the edits, so a refused value from before no longer stands in
  // any of them.
  refusedEdit_ = nullptr;
  filling_ = true;
  getTeamData->SetIENS(Profile.TeamIEN);
  getTeamData->GetAndFill();
  filling_ = false;
  if (!getTeamData->Errors().empty()) getTeamData->ShowErrors();
  ShowCurrentDates();
  // Comes after the fill, so that anything queued by it is dropped. Values just read would
  // otherwise count as unsaved changes, turning on Save in the menus and bringing up the question
  // on leaving.
  flrTeamData->Clear();
  Profile.TeamName = ui_->txtTeamName->text();
  Profile.TeamPrimaryCare = ui_->chkCare->InternalValue == QLatin1String("1");
  SetHeader(Profile.TeamName);
}

// Releases the lock of whatever team Profile.TeamIEN names at this moment, so call it before
// assigning another number.
void TfrmTeamProfile::UnlockTeam() {
  mainwin::LockNode(broker_, LockReference(Profile.TeamIEN), QStringLiteral("0"),
                    QStringLiteral("10"));
}

void TfrmTeamProfile::ShowCurrentDates() {
  for (QLabel* label :
       {static_cast<QLabel*>(ui_->lblEffective), static_cast<QLabel*>(ui_->lblCurrentInact)})
    if (label->text().isEmpty()) label->setText(QStringLiteral("None"));
}

// Does not ask about unsaved changes, so a caller has to settle them first. The lister settings
// are reset because StepFrom uses the same lister; the screen chosen here stays on it afterwards,
// and StepFrom does not change it.
void TfrmTeamProfile::OpenTeam(bool allowNew) {
  ltrLook->MoreFrom = QStringList{QString()};
  ltrLook->MoreFromIEN.clear();
  ltrLook->PartList = QStringList{QString()};
  ltrLook->Number = QStringLiteral("*");
  ltrLook->ListerFlags = {};
  ltrLook->Screen = main_.ActiveOnly() ? mainwin::TMainPickers::kActiveTeamScreen : QString();
  lkpLookUp->Title = QStringLiteral("Select Team");
  lkpLookUp->SetAllowNew(allowNew);
  bool isNew = false;
  if (!lkpLookUp->Execute(isNew)) {
    // Cancelling the lookup keeps the team shown and its lock. Only a window that has no team at
    // all closes.
    if (Profile.TeamIEN.isEmpty()) CloseWithoutAsking();
    return;
  }
  if (isNew) {
    if (TeamFiled()) UnlockTeam();
    if (!AskNewTeamName(QStringLiteral("Team Name"), QStringLiteral("Enter New Team Name:")))
      CloseWithoutAsking();
    return;
  }
  // The old lock goes first, because the next line overwrites the number it was taken under.
  if (TeamFiled()) UnlockTeam();
  Profile.TeamIEN = lkpLookUp->SelectedIEN.left(TProfile::kIENLength);
  if (!LoadTeam()) CloseWithoutAsking();
}

// cmdSaveClick also returns true when nothing was left to file. Its result goes back to
// MayLeaveChanges, whereas closeEvent passes a save that reports false so that the window stays.
bool TfrmTeamProfile::MayLeaveTeam() {
  return mainwin::MayLeaveChanges(*flrTeamData, [this] { return cmdSaveClick(); });
}

bool TfrmTeamProfile::StepTeam(const QString& direction) {
  if (!MayLeaveTeam()) return false;
  return StepFrom(direction, ui_->txtTeamName->text());
}

// Lists a single record starting from the given name, forwards or backwards. With teams AMBER,
// BLUE and GREEN and BLUE shown, "F" brings GREEN and "B" brings AMBER. At the end of the list no
// record comes, so the team shown and its lock stay and the result is false.
bool TfrmTeamProfile::StepFrom(const QString& direction, const QString& fromName) {
  ltrLook->Number = QStringLiteral("1");
  ltrLook->ListerFlags =
      direction == QLatin1String("B") ? TListerFlags(lfBackwards) : TListerFlags();
  ltrLook->MoreFrom = QStringList{fromName};
  ltrLook->MoreFromIEN.clear();
  ltrLook->RecordList.Clear();
  ltrLook->FetchMore(nullptr);
  bool stepped = false;
  if (ltrLook->RecordList.Count() == 1) {
    ui_->cmdSave->setEnabled(false);
    ui_->cmdUndo->setEnabled(false);
    // Kept for the way back. If team 12 is shown and the next one, 15, is held elsewhere, 12 is
    // unlocked, loading 15 fails, and 12 is locked and read again; the result is still false.
    const QString previous = Profile.TeamIEN;
    if (TeamFiled()) UnlockTeam();
    Profile.TeamIEN = ltrLook->RecordList.Record(0)->IEN.left(TProfile::kIENLength);
    stepped = LoadTeam();
    if (!stepped) {
      // The team shown before comes back, locked again.
      Profile.TeamIEN = previous;
      // If the earlier team cannot be locked again either, the number is cleared. The window then
      // holds no team, and cancelling the next lookup closes it.
      if (previous.isEmpty() || !LoadTeam()) Profile.TeamIEN.clear();
    }
  }
  // Undoes the one-record, directed listing, so the shared lister is ready to list teams in full
  // again.
  ltrLook->Number = QStringLiteral("*");
  ltrLook->ListerFlags = {};
  ltrLook->MoreFrom = QStringList{QString()};
  ltrLook->RecordList.Clear();
  ui_->cmdSave->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  return stepped;
}

void TfrmTeamProfile::UpdateNavigation() {
  // The date field is enabled while a history entry is open, so it serves as the sign of one.
  const bool on = !ui_->txtStatusDate->isEnabled() && !IsNewTeam;
  for (QAction* action : {NextTeam1, popNextTeam, PreviousTeam1, popPreviousTeam, OpenTeam1,
                          popOpen, NewTeam1, popNew})
    action->setEnabled(on);
  RemoveTeam1->setEnabled(DeleteKey() && TeamFiled());
  AutoLinks1->setEnabled(SiteAutoLinks() && TeamFiled());
}

void TfrmTeamProfile::UpdateMenuItems() {
  UpdateNavigation();
  // Changed controls and queued values are not enough on their own: choosing a printer, for
  // instance, turns the Save button on directly, so the button counts as a sign of pending work
  // too.
  const bool pending = !flrTeamData->ChangedControls().isEmpty() ||
                       !flrTeamData->QueuedFDA().empty() || ui_->cmdSave->isEnabled();
  for (QAction* action : {Undo1, popUndo, Save1, popSave}) action->setEnabled(pending);
  // An entry still being added has nothing on the server to delete, hence the test for a filed
  // one.
  DeleteHistoryEntry1->setEnabled(DeleteKey() && ui_->txtStatusDate->isEnabled() &&
                                  history_->OpenedFiledEntry());
}

void TfrmTeamProfile::contextMenuEvent(QContextMenuEvent* event) {
  popTeam->exec(event->globalPos());
}

int TfrmTeamProfile::HelpTopic() const {
  QWidget* page = ui_->tabTeam->currentWidget();
  return page == ui_->tabGeneral    ? kHelpGeneral
         : page == ui_->tabSettings ? kHelpSettings
         : page == ui_->tabHistory  ? kHelpHistory
                                    : kHelpWindow;
}

void TfrmTeamProfile::HelpClick() {
  ui::ShowHelp(HelpTopic());
}

void TfrmTeamProfile::PositionsClick() {
  if (!TeamFiled()) return;
  // A copy, so that clearing the position and naming the caller do not alter the profile of this
  // window.
  TProfile profile = Profile;
  profile.PositionIEN.clear();
  profile.CallerWindow = this;
  // Turned off before the call. Doing it afterwards could override a positionsBack that had
  // already run and leave the button off.
  ui_->cmdPositions->setEnabled(false);
  // The button comes back when the position window closes, or at once when none opened.
  const auto positionsBack = [this] { ui_->cmdPositions->setEnabled(true); };
  if (!OpenPositionsOfTeam(main_, profile, positionsBack)) positionsBack();
}

void TfrmTeamProfile::AutoLinksClick() {
  if (!TeamFiled()) return;
  OpenAutoLinks(main_, *this, Profile.TeamIEN);
}

// closing_ makes closeEvent skip the position window, the exit rule and both questions; the lock
// is still released there. Inside an MDI area the frame is closed, which closes this widget with
// it.
void TfrmTeamProfile::CloseWithoutAsking() {
  closing_ = true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

// Each check may keep the window open, and nothing is released until all have passed. The focused
// field is left before the two questions because they look at refused and queued values, and a
// value still being typed is neither.
void TfrmTeamProfile::closeEvent(QCloseEvent* event) {
  // The position window opened from here goes first; while it stays, so does this window.
  if (!closing_ && !ClosePositionsOf(main_, *this)) {
    event->ignore();
    return;
  }
  // Closing by key or from the frame need not move the focus, so the field's exit rule may not
  // have run yet; without this call its typed value could be missed by the checks below.
  if (!closing_) LeaveFocusedField();
  // A typed value the server refused cannot be saved: Yes and Abort stay for its correction.
  if (!closing_ && RefusedTextPending() &&
      ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You have not saved your current changes!\r"
                                    "Do you want to save them now?"),
                     ui::Button::Yes | ui::Button::No | ui::Button::Abort) != ui::Button::No) {
    event->ignore();
    return;
  }
  // Yes saves and the window stays open.
  if (!closing_ && !mainwin::MayLeaveChanges(*flrTeamData, [this] {
        SaveMenuClick();
        return false;
      })) {
    event->ignore();
    return;
  }
  closing_ = true;
  // Only now, when the close is certain: a window that stays open has to keep its lock.
  if (TeamFiled()) UnlockTeam();
  event->accept();
  // The Close button and the Exit command close this widget alone, so the frame around it must be
  // closed too or it would stay behind empty. closing_ is already true, so a close coming back
  // from the frame asks nothing again.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
}

}  // namespace zepa::setup
