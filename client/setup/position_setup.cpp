/*
 * Shows a team's positions in a list and lets the user edit the chosen one on tabbed pages. The
 * constructor builds and wires the parts; Start then loads the team in Profile, or asks for one.
 * Bound controls are filled through getPositions and register edits with flrPositions.
 * Profile.PositionIEN names the position shown, and the server lock follows it: LoadPosition locks
 * before reading, and UnlockPosition has to run before the number changes. Save and Undo being
 * enabled marks unsaved edits, so the loading paths switch both off at the end. Whatever leaves a
 * position asks about such edits first.
 */
#include "client/setup/position_setup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_check_box.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/datadict/gui/fm_memo.h"
#include "client/datadict/gui/fm_radio_group.h"
#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/lister.h"
#include "client/datadict/validator.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/field_checks.h"
#include "client/mainwin/limits/prompts.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/pickers.h"
#include "client/setup/data_components.h"
#include "client/setup/lock_wait.h"
#include "client/setup/status_history.h"
#include "client/ui/dialogs.h"
#include "client/ui/help_key.h"
#include "client/ui/radio_group.h"
#include "client/ui/window_keys.h"
#include "client/ui/window_menus.h"
#include "common/dd_numbers.h"

#include "ui_position_setup.h"

namespace zepa::setup {

namespace {
namespace position = dd_numbers::team_position;

const QString kPositionFile = position::kFile;
const QString kNoneSelected = QStringLiteral("None Selected");
const QString kNoStaff = QStringLiteral("No Current Staff Member");

// LoadPosition locks and UnlockPosition releases by this same text; they have to match for the
// lock to be freed. Position 12 gives ^SCTM(404.57,12).
QString LockReference(const QString& positionIEN) {
  return QStringLiteral("^SCTM(404.57,") + positionIEN + QLatin1Char(')');
}

QStringList Fields(std::initializer_list<const char*> numbers) {
  QStringList out;
  for (const char* n : numbers) out << QLatin1String(n);
  return out;
}

// The label of header section 1 to 6.
QLabel* HeaderLabel(const Ui::TfrmAssigned& f, int section) {
  const std::array<QLabel*, 6> sections = {f.hdrSection1, f.hdrSection2, f.hdrSection3,
                                           f.hdrSection4, f.hdrSection5, f.hdrSection6};
  // Sections count from 1 and the array from 0: section 6 is sections[5].
  return sections[section - 1];
}

}  // namespace

// Only builds the window; Start loads data. The order of the calls matters: BindControls hands the
// controls the components that CreateComponents made, and ConnectHandlers connects the actions
// that CreateMenus made.
TfrmAssigned::TfrmAssigned(mainwin::TfrmMain& main, QWidget* parent)
    : QWidget(parent),
      main_(main),
      broker_(main.Broker()),
      ui_(std::make_unique<Ui::TfrmAssigned>()) {
  ui_->setupUi(this);
  // The codes follow the order of the buttons: the first button of each group stands for T, the
  // second for P, the third for N. Moving a button means moving its code.
  for (TFMRadioGroup* group :
       {ui_->grpDeathMsg, ui_->grpPatientMsg, ui_->grpConsultMsg, ui_->grpTeamMsg})
    group->SetFMInternalCodes({QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("N")});
  // Closing deletes the window, so nobody may use a pointer to it after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedWidth(kClientWidth);
  setFont(main.font());
  CreateComponents();
  BindControls();
  CreateMenus();
  ConfigureHistory();
  ConnectHandlers();
  ui_->tabPositions->setCurrentWidget(ui_->tabGeneral);
  ui_->cmdSave->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  SetHeader(2, kNoneSelected);
  SetHeader(4, kNoneSelected);
  SetHeader(6, QStringLiteral("None Assigned"));
  // The commands follow the window's state at all times, not only when a menu opens.
  // F1 opens the page's topic, as Help does.
  ui::InstallHelpKey(*this, [this] { return HelpTopic(); });
  // Made last, because its callback UpdateMenuItems uses the actions, the filer and the controls
  // set up above.
  state_ = std::make_unique<ui::WindowState>(*this, [this] { UpdateMenuItems(); });
}

// Defined here, where Ui::TfrmAssigned is a complete type, as deleting it through ui_ requires.
TfrmAssigned::~TfrmAssigned() = default;

void TfrmAssigned::CreateComponents() {
  getPositions = Named<TFMGets>(this, "getPositions", broker_);
  getPositions->FileNumber = kPositionFile;
  getUpdate = Named<TFMGets>(this, "getUpdate", broker_);
  getUpdate->FileNumber = kPositionFile;
  getUpdate->FieldNumbers =
      Fields({position::kCurrentActivationDate, position::kCurrentInactivationDate});
  getPc = Named<TFMGets>(this, "getPc", broker_);
  getPc->FileNumber = dd_numbers::team::kFile;
  getPc->FieldNumbers = Fields({dd_numbers::team::kPrimaryCareTeam});
  getHistory = Named<TFMGets>(this, "getHistory", broker_);
  getHistory->FileNumber = dd_numbers::position_history::kFile;
  // Position, history and staff have separate filers, so that asking flrPositions for changes
  // concerns the position's fields and not an open history entry.
  flrPositions = Named<TFMFiler>(this, "flrPositions", broker_);
  flrHistory = Named<TFMFiler>(this, "flrHistory", broker_);
  flrStaff = Named<TFMFiler>(this, "flrStaff", broker_);
  ValPosition = Named<TFMValidator>(this, "ValPosition", broker_);
  valHistory = Named<TFMValidator>(this, "valHistory", broker_);

  PositionsList = NewLister(this, "PositionsList", kPositionFile, QStringLiteral("*"), broker_);
  PositionsList->ListerFlags = lfInternal;
  // Goes with ListPositions, which passes the team's entry number as the part to match in this
  // index.
  PositionsList->FMIndex = QStringLiteral("C");
  LookUpList = NewLister(this, "LookUpList", dd_numbers::team::kFile, QStringLiteral("*"), broker_);
  ListRoles = NewLister(this, "ListRoles", dd_numbers::standard_position::kFile,
                        QStringLiteral("*"), broker_);
  // Clinics and user classes are fetched 15 at a time; the lists made with "*" are fetched whole.
  ltrClinics = NewLister(this, "ltrClinics", dd_numbers::hospital_location::kFile,
                         QStringLiteral("15"), broker_);
  ltrClinics->Screen = QStringLiteral("IF $P(^(0),U,3)=\"C\"");
  ltrUserClass =
      NewLister(this, "ltrUserClass", dd_numbers::user_class::kFile, QStringLiteral("15"), broker_);
  ltrUserClass->FieldNumbers =
      Fields({dd_numbers::user_class::kName, dd_numbers::user_class::kDisplayName});
  ltrUserClass->FMIndex = QStringLiteral("B");
  ltrReasons = NewLister(this, "ltrReasons", dd_numbers::status_change_reason::kFile,
                         QStringLiteral("*"), broker_);
  ltrReasons->Screen = QStringLiteral("IF $$RSNDICS^SCAPMCU1(\"ZM3\")");
  ltrHistory = NewLister(this, "ltrHistory", dd_numbers::position_history::kFile,
                         QStringLiteral("*"), broker_);
  ltrHistory->FieldNumbers =
      Fields({dd_numbers::status_history::kOwner, dd_numbers::status_history::kEffectiveDate,
              dd_numbers::status_history::kStatus});
  LookUp = new TFMLookUp(this);
  LookUp->setObjectName(QStringLiteral("LookUp"));
  // The team lookup lists through LookUpList, so the screen OpenClick sets on that lister limits
  // the teams offered.
  LookUp->SetFMLister(LookUpList);
}

void TfrmAssigned::BindControls() {
  Ui::TfrmAssigned& f = *ui_;
  // Every control bound here shares one reader, one filer and one validator, so a single
  // GetAndFill fills them all and flrPositions gathers their changes.
  auto bind = [this](TFMDataControl& control, const char* field) {
    control.FMField = QLatin1String(field);
    control.SetFMGets(getPositions);
    control.SetFMFiler(flrPositions);
    control.SetFMValidator(ValPosition);
  };
  bind(*f.txtPosition, position::kPosition);
  f.txtPosition->FMRequired = true;
  f.txtPosition->SetFMDisplayName(QStringLiteral("Position"));
  bind(*f.cboRole, position::kStandardRole);
  f.cboRole->SetFMLister(ListRoles);
  f.cboRole->FMRequired = true;
  f.cboRole->SetFMDisplayName(QStringLiteral("Standard Role"));
  bind(*f.txtDescription, position::kDescription);
  f.txtDescription->FMMemoStyle = msWrapped;
  f.txtDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  bind(*f.txtBeeper, position::kBeeperNumber);
  bind(*f.lblEffectiveDate, position::kCurrentActivationDate);
  bind(*f.lblInactivated, position::kCurrentInactivationDate);
  bind(*f.FMlblPreceptor, position::kCurrentPreceptor);
  bind(*f.FMlblFutureAsgn, position::kFreeOfPatients);
  bind(*f.FMlblPrecepts, position::kPreceptsNoPosition);
  bind(*f.chkPractioner, position::kPossiblePrimaryPractitioner);
  bind(*f.chkPreceptor, position::kCanActAsAPreceptor);
  bind(*f.txtAllowed, position::kMaxNumberOfPatients);
  bind(*f.lblActualDisplay, position::kActualNumberOfPatients);
  bind(*f.cboClinic, position::kAssociatedClinic);
  f.cboClinic->SetFMLister(ltrClinics);
  bind(*f.cboUserClass, position::kUserClass);
  f.cboUserClass->SetFMLister(ltrUserClass);
  f.cboUserClass->SetFMDisplayName(QStringLiteral("User Class"));
  bind(*f.grpDeathMsg, position::kDeathNotification);
  bind(*f.grpPatientMsg, position::kInpatientNotification);
  bind(*f.grpConsultMsg, position::kConsultNotification);
  bind(*f.grpTeamMsg, position::kTeamNotification);
  bind(*f.chkPreceptorDeath, position::kPreceptorDeathNotification);
  bind(*f.chkPreceptorInpatient, position::kPreceptorInpatientNotification);
  bind(*f.chkPreceptorConsult, position::kPreceptorConsultNotification);
  bind(*f.chkPreceptorTeam, position::kPreceptorTeamNotification);
  for (TFMCheckBox* box : {f.chkPractioner, f.chkPreceptor, f.chkPreceptorDeath,
                           f.chkPreceptorInpatient, f.chkPreceptorConsult, f.chkPreceptorTeam}) {
    box->FMValueChecked = QStringLiteral("1");
    box->FMValueUnchecked = QStringLiteral("0");
  }
  // Display-only fields are read, never filed.
  for (TFMLabel* label : {f.lblEffectiveDate, f.lblInactivated, f.FMlblPreceptor, f.FMlblFutureAsgn,
                          f.FMlblPrecepts, f.lblActualDisplay})
    label->SetFMFiler(nullptr);
  // Also asks for fields that no control above is bound to, such as the team, the room and the
  // current status.
  getPositions->FieldNumbers = Fields({position::kPosition,
                                       position::kBeeperNumber,
                                       position::kExternalPosition,
                                       position::kAlternateName,
                                       position::kStandardRole,
                                       position::kNote,
                                       position::kPossiblePrimaryPractitioner,
                                       position::kRoom,
                                       position::kMaxNumberOfPatients,
                                       position::kAssociatedClinic,
                                       position::kDescription,
                                       position::kTeam,
                                       position::kActualNumberOfPatients,
                                       position::kDeathNotification,
                                       position::kInpatientNotification,
                                       position::kTeamNotification,
                                       position::kConsultNotification,
                                       position::kCurrentStaffMember,
                                       position::kCanActAsAPreceptor,
                                       position::kCurrentActivationDate,
                                       position::kCurrentStatus,
                                       position::kCurrentInactivationDate,
                                       position::kUserClass,
                                       position::kReportingOrder,
                                       position::kCurrentPreceptor,
                                       position::kFreeOfPatients,
                                       position::kPreceptsNoPosition,
                                       position::kPreceptorDeathNotification,
                                       position::kPreceptorInpatientNotification,
                                       position::kPreceptorConsultNotification,
                                       position::kPreceptorTeamNotification});
}

void TfrmAssigned::CreateMenus() {
  menuBar = ui::AddWindowMenuBar(*this);
  auto item = [this](QMenu* menu, const char* name, const QString& text,
                     const QKeySequence& keys = {}) {
    return ui::AddMenuItem(*this, *menu, name, text, keys);
  };
  mnuFile = ui::AddWindowMenu(*menuBar, "mnuFile", QStringLiteral("&File"));
  OpenTeam1 = item(mnuFile, "OpenTeam1", QStringLiteral("&Open Team"), Qt::CTRL | Qt::Key_O);
  Save1 = item(mnuFile, "Save1", QStringLiteral("&Save"));
  mnuFile->addSeparator();
  Exit1 = item(mnuFile, "Exit1", QStringLiteral("E&xit"));
  mnuEdit = ui::AddWindowMenu(*menuBar, "mnuEdit", QStringLiteral("&Edit"));
  Undo1 = item(mnuEdit, "Undo1", QStringLiteral("&Undo"), Qt::CTRL | Qt::Key_Z);
  mnuEdit->addSeparator();
  NewPosition1 =
      item(mnuEdit, "NewPosition1", QStringLiteral("&New Position"), Qt::CTRL | Qt::Key_N);
  RemovePosition1 = item(mnuEdit, "RemovePosition1", QStringLiteral("&Remove Position"));
  DeleteHistoryEntry1 =
      item(mnuEdit, "DeleteHistoryEntry1", QStringLiteral("&Delete History Entry"));
  mnuEdit->addSeparator();
  AssignStaff1 = item(mnuEdit, "AssignStaff1", QStringLiteral("&Assign Staff"));
  ExternalPosition1 = item(mnuEdit, "ExternalPosition1", QStringLiteral("External Position..."));
  // The popup has actions of its own for commands that are also in the menus, so enabling or
  // disabling one, say Save1, has to be done for its twin popSave too.
  popPosition = new QMenu(this);
  popPosition->setObjectName(QStringLiteral("popPosition"));
  popSave = item(popPosition, "popSave", QStringLiteral("Save"));
  popUndo = item(popPosition, "popUndo", QStringLiteral("Undo"));
  popNew = item(popPosition, "popNew", QStringLiteral("New Position"));
  popAssignStaff = item(popPosition, "popAssignStaff", QStringLiteral("Assign Staff"));
  popExternal = item(popPosition, "popExternal", QStringLiteral("External Position..."));
}

// Menu, popup and button versions of a command end in the same handler. Signals are chosen by
// whether they also fire when code changes a control.
void TfrmAssigned::ConnectHandlers() {
  Ui::TfrmAssigned& f = *ui_;
  auto on = [this](QAction* action, auto handler) {
    connect(action, &QAction::triggered, this, handler);
  };
  for (QAction* save : {Save1, popSave}) on(save, [this] { SaveClick(); });
  for (QAction* undo : {Undo1, popUndo}) on(undo, [this] { UndoClick(); });
  for (QAction* add : {NewPosition1, popNew}) on(add, [this] { NewClick(); });
  for (QAction* staff : {AssignStaff1, popAssignStaff}) on(staff, [this] { OpenStaffWindow(0); });
  for (QAction* external : {ExternalPosition1, popExternal})
    on(external, [] { mainwin::ShowUnderConstruction(); });
  on(OpenTeam1, [this] { OpenClick(); });
  on(Exit1, [this] { close(); });
  on(RemovePosition1, [this] { RemovePositionClick(); });
  on(DeleteHistoryEntry1, [this] { DeleteHistoryEntryClick(); });

  connect(f.cmdNew, &QPushButton::clicked, this, &TfrmAssigned::NewClick);
  connect(f.cmdSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(f.cmdUndo, &QPushButton::clicked, this, &TfrmAssigned::UndoClick);
  connect(f.cmdClose, &QPushButton::clicked, this, &QWidget::close);
  connect(f.cmdHelp, &QPushButton::clicked, this, &TfrmAssigned::HelpClick);
  connect(f.cmdStaff, &QPushButton::clicked, this, [this] { StaffClick(0); });
  connect(f.cmdPreceptor, &QPushButton::clicked, this, [this] { StaffClick(1); });
  // itemClicked comes only from the user. A signal for the current row would also fire when
  // LoadTeamPositions or ShowChanged sets the row, and load the position a second time.
  connect(f.lstPositions, &QListWidget::itemClicked, this, &TfrmAssigned::PositionClicked);
  connect(f.optShow, &ui::RadioGroup::itemIndexChanged, this, &TfrmAssigned::ShowChanged);

  auto left = [this](QWidget* widget, auto handler) {
    connect(new FocusTracker(*widget), &FocusTracker::left, this, handler);
  };
  left(f.txtPosition, [this] { PositionNameLeft(); });
  left(f.txtBeeper, [this] { EditLeft(*ui_->txtBeeper); });
  left(f.txtAllowed, [this] { EditLeft(*ui_->txtAllowed); });
  left(f.txtDescription, [this] { DescriptionLeft(); });
  // Only the highlight goes; the list keeps its current item.
  left(f.lstPositions, [this] { ui_->lstPositions->clearSelection(); });
  for (TFMComboBoxLookUp* combo : {f.cboClinic, f.cboUserClass}) {
    left(combo, [this, combo] { LookupComboLeft(*combo); });
    // Entering the combo puts back black on white, replacing any colours set on it before. The
    // grey that Start gives the user class combo is not affected, since a disabled combo cannot be
    // entered.
    connect(new FocusTracker(*combo), &FocusTracker::entered, this, [combo] {
      QPalette p = combo->palette();
      p.setColor(QPalette::Base, Qt::white);
      p.setColor(QPalette::Text, Qt::black);
      combo->setPalette(p);
    });
    // Text signals also fire when code fills or clears a control; filling_ is set during those
    // times to tell them from typing.
    connect(combo, &QComboBox::editTextChanged, this, &TfrmAssigned::AnyTextChanged);
    combo->installEventFilter(this);
  }
  // activated fires for the user's choice only, so filling the box from the server does not run
  // RoleChosen.
  connect(f.cboRole, &QComboBox::activated, this, &TfrmAssigned::RoleChosen);
  for (TFMEdit* edit : {f.txtPosition, f.txtBeeper, f.txtAllowed})
    connect(edit, &QLineEdit::textChanged, this, &TfrmAssigned::AnyTextChanged);
  connect(f.txtDescription, &QPlainTextEdit::textChanged, this,
          [this] { AnyTextChanged(ui_->txtDescription->toPlainText()); });
  // clicked, unlike toggled, stays silent when ApplySettingsRules unchecks a box, so applying the
  // rules does not count as an edit.
  for (TFMCheckBox* box : {f.chkPractioner, f.chkPreceptor, f.chkPreceptorDeath,
                           f.chkPreceptorInpatient, f.chkPreceptorConsult, f.chkPreceptorTeam})
    connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxClicked(*box); });
  // The place in this array is the number NotificationChosen receives: any of the three buttons of
  // grpConsultMsg passes 2. Reordering the array changes which group is meant.
  const std::array<TFMRadioGroup*, 4> groups = {f.grpDeathMsg, f.grpPatientMsg, f.grpConsultMsg,
                                                f.grpTeamMsg};
  for (int g = 0; g < 4; ++g)
    for (int i = 0; i < 3; ++i)
      connect(groups[g]->button(i), &QRadioButton::clicked, this,
              [this, g] { NotificationChosen(g); });
  connect(f.tabPositions, &QTabWidget::currentChanged, this, [this](int index) {
    // While an entry is open on the History page, the page stays.
    if (previousTab_ == ui_->tabPositions->indexOf(ui_->tabHistory) && index != previousTab_ &&
        ui_->cmdStatusCancel->isEnabled()) {
      // The signal comes after the page has changed, so staying means switching back. That fires
      // it again with index equal to previousTab_, which skips this branch and ends the exchange.
      ui_->tabPositions->setCurrentWidget(ui_->tabHistory);
      return;
    }
    previousTab_ = index;
  });
}

// Returning true swallows the key. The history handler is asked first, then the reasons list; the
// clinic and user class combos get ComboKeyDown and still receive the key themselves.
bool TfrmAssigned::eventFilter(QObject* watched, QEvent* event) {
  // Whether the status date can be edited decides if New and Open Team are allowed, so a change
  // there must be passed on at once.
  if (event->type() == QEvent::EnabledChange && watched == ui_->txtStatusDate) UpdateNavigation();
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (history_->HandleKey(watched, *key)) return true;
    if (watched == ui_->cboReasons && StepReason(*key)) return true;
    if (auto* combo = qobject_cast<QComboBox*>(watched))
      if (combo == ui_->cboClinic || combo == ui_->cboUserClass)
        mainwin::ComboKeyDown(*combo, *key);
  }
  // Entered by keys with nothing chosen, the reasons drop down; a click drops them itself.
  if (event->type() == QEvent::FocusIn && watched == ui_->cboReasons &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason &&
      ui_->cboReasons->currentIndex() < 0)
    ui_->cboReasons->showPopup();
  return QWidget::eventFilter(watched, event);
}

bool TfrmAssigned::StepReason(const QKeyEvent& key) {
  QComboBox& reasons = *ui_->cboReasons;
  // Keys for the dropped list, and keys with a modifier, are left to the combo box.
  if (reasons.view()->isVisible() || key.modifiers() != Qt::NoModifier) return false;
  if (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down) return false;
  // Up and Down on the closed list step through the reasons; only a choice from the dropped
  // list moves on to Ok.
  const int step = key.key() == Qt::Key_Down ? 1 : -1;
  // Steps stop at both ends. With nothing chosen the index is -1, so Down gives 0 and Up gives -2,
  // raised to 0; with five reasons, Down on index 4 stays at 4.
  reasons.setCurrentIndex(qBound(0, reasons.currentIndex() + step, reasons.count() - 1));
  ReasonChosen(false);
  return true;
}

void TfrmAssigned::SetHeader(int section, const QString& text) {
  HeaderLabel(*ui_, section)->setText(text);
}

QString TfrmAssigned::HeaderSection(int section) const {
  return HeaderLabel(*ui_, section)->text();
}

bool TfrmAssigned::PositionFiled() const {
  return TProfile::Filed(Profile.PositionIEN);
}

bool TfrmAssigned::DeleteKey() const {
  return main_.HasDeleteKey();
}

bool TfrmAssigned::SiteUserClasses() const {
  return main_.SiteUserClassRequired();
}

// Call it once Profile holds the team and, if wanted, the position. Without a team the user is
// asked for one, and cancelling then closes the window if there is no position either.
void TfrmAssigned::Start() {
  Ui::TfrmAssigned& f = *ui_;
  // The site's choices as they are now.
  f.cboUserClass->setEnabled(SiteUserClasses());
  // Required only where the site uses user classes; otherwise the box is disabled and a required
  // value could not be entered.
  f.cboUserClass->FMRequired = SiteUserClasses();
  QPalette p = f.cboUserClass->palette();
  p.setColor(QPalette::Base,
             SiteUserClasses() ? QColor(Qt::white) : palette().color(QPalette::Window));
  f.cboUserClass->setPalette(p);
  f.cboRole->LoadList();
  f.cboReasons->LoadList();
  history_->Inactivating = false;
  if (!Profile.TeamIEN.isEmpty())
    LoadTeamPositions();
  else
    OpenClick();
  // OpenClick closes the window when the user picks no team; its controls are then left alone.
  if (closing_) return;
  f.lstPositions->clearSelection();
  // Loading may have switched these on; what is shown now is not an edit.
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
  setEnabled(true);
}

void TfrmAssigned::ClearPositionControls() {
  // Clearing fires the same text signals as typing, so the flag has to be up before the first
  // control is emptied.
  filling_ = true;
  getPositions->ClearControls();
  history_->ClearControls();
  filling_ = false;
  ui_->lstStatus->clear();
  // Emptied together with lstStatus, so that no line is left without its row.
  history_->Lines.clear();
}

// Shows the team in Profile: its list, then one position. If the list is empty it starts a new
// position, except while Inactivating is set.
void TfrmAssigned::LoadTeamPositions() {
  Ui::TfrmAssigned& f = *ui_;
  const QString asked = Profile.PositionIEN;
  ClearPositionControls();
  SetHeader(2, Profile.TeamName);
  SetHeader(4, QString());
  SetHeader(6, QString());
  getPc->SetIENS(Profile.TeamIEN);
  getPc->GetData();
  // Has to be known before LoadPosition, whose rules disable the practitioner box for teams
  // without primary care. If the field does not come back, the former value stays.
  if (const TFMFieldObj* pc = getPc->FieldObj(dd_numbers::team::kPrimaryCareTeam))
    Profile.TeamPrimaryCare = pc->InternalValue == QLatin1String("1");
  ListPositions();
  if (f.lstPositions->count() > 0) {
    SetStaffCommandsEnabled(true);
    // The position the window was opened on, when it is listed; else the first.
    const int row = qMax(0, ListedRow(asked));
    f.lstPositions->setCurrentRow(row);
    // ListedRow gives -1 for a position not in the list, for instance an inactive one while only
    // active ones are shown, and row 0 is taken. The number is therefore read back from the row,
    // not kept from asked.
    Profile.PositionIEN = PositionIENOf(f.lstPositions->item(row)->text());
    LoadPosition();
  } else if (!history_->Inactivating) {
    // NewClick starts with the staff commands on, as there was no position whose loading could
    // have set them.
    SetStaffCommandsEnabled(true);
    NewClick();
  }
  if (closing_) return;
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
  history_->Inactivating = false;
}

void TfrmAssigned::ListPositions() {
  Ui::TfrmAssigned& f = *ui_;
  // Choice 1 of optShow lists all positions, choice 0 only the active ones.
  const bool all = f.optShow->itemIndex() == 1;
  PositionsList->PartList = QStringList{Profile.TeamIEN};
  // For team 25 the screen is IF $P(^(0),U,2)=25, and for active ones ,+$$ACTTP^SCMCTPU(Y)=1 is
  // added. The comma joins both conditions, so an entry must meet each.
  PositionsList->Screen = QStringLiteral("IF $P(^(0),U,2)=") + Profile.TeamIEN +
                          (all ? QString() : QStringLiteral(",+$$ACTTP^SCMCTPU(Y)=1"));
  // PositionIENOf searches this lister later, so records of the team or choice shown before must
  // not remain.
  PositionsList->RecordList.Clear();
  PositionsList->FetchList(nullptr);
  if (!PositionsList->Errors().empty()) PositionsList->ShowErrors();
  f.lstPositions->clear();
  // An entry line starts with number and name: from 12^NURSE the list shows NURSE, and
  // PositionIENOf finds the 12 again.
  for (int i = 0; i < PositionsList->RecordList.Count(); ++i)
    f.lstPositions->addItem(EntryLine(PositionsList, i).section(QLatin1Char('^'), 1, 1));
}

// Gives -1 when the position is not listed; callers turn that into the first row with qMax.
int TfrmAssigned::ListedRow(const QString& positionIEN) const {
  for (int i = 0; i < ui_->lstPositions->count(); ++i)
    if (PositionIENOf(ui_->lstPositions->item(i)->text()) == positionIEN) return i;
  return -1;
}

QString TfrmAssigned::PositionIENOf(const QString& itemText) const {
  // The search counts pieces from 1 and section() from 0, so 2 here is the name that ListPositions
  // took as section 1. The entry number is section 0.
  return FindEntryLine(*PositionsList, itemText, 2).section(QLatin1Char('^'), 0, 0);
}

// Fills the controls without locking; LoadPosition takes the lock before it calls this.
void TfrmAssigned::ReadPosition() {
  filling_ = true;
  getPositions->SetIENS(Profile.PositionIEN);
  getPositions->GetAndFill();
  filling_ = false;
  if (!getPositions->Errors().empty()) getPositions->ShowErrors();
  CreatePending = false;
  // The controls now show what the server holds, so changes still registered, including those the
  // user declined to save, are dropped.
  flrPositions->Clear();
  // The name is cut to the length Profile allows, and the header shows the cut form.
  Profile.PositionName = ui_->txtPosition->text().left(TProfile::kNameLength);
  SetHeader(4, Profile.PositionName);
}

// Gives false when the position is not filed or the lock is refused, and the controls are then
// unchanged. After the lock come the reading, then the rules, which go by the texts just read, and
// last the staff header, which may switch off the preceptor button the rules left on.
bool TfrmAssigned::LoadPosition() {
  // A position not filed yet has nothing to lock or read.
  if (!PositionFiled()) return false;
  if (!LockShowingWait(broker_, LockReference(Profile.PositionIEN), QStringLiteral("10"),
                       QStringLiteral("position"), QStringLiteral("Unable to lock this position")))
    return false;
  ReadPosition();
  ApplySettingsRules();
  LoadPositionHistory();
  RefreshStaffHeader();
  return true;
}

// Opens the boxes and buttons first and then closes them rule by rule, so later rules win over
// earlier ones. It goes by the texts of the display labels, so they must be filled before.
void TfrmAssigned::ApplySettingsRules() {
  Ui::TfrmAssigned& f = *ui_;
  const std::array<TFMCheckBox*, 4> preceptorBoxes = {f.chkPreceptorDeath, f.chkPreceptorInpatient,
                                                      f.chkPreceptorConsult, f.chkPreceptorTeam};
  for (TFMCheckBox* box : preceptorBoxes) {
    box->setEnabled(true);
    // A partly checked box is taken as unchecked, so that the isChecked test at the end sees a
    // plain yes or no.
    if (box->checkState() == Qt::PartiallyChecked) box->setChecked(false);
  }
  f.cmdPreceptor->setEnabled(true);
  for (TFMCheckBox* box : {f.chkPractioner, f.chkPreceptor}) {
    if (box->checkState() == Qt::PartiallyChecked) box->setChecked(false);
    box->setEnabled(false);
  }
  // The labels can also be empty, which is neither YES nor NO. With YES in one and nothing in the
  // other, both boxes stay disabled and nothing becomes required.
  const bool freeOfPatients = f.FMlblFutureAsgn->text() == QLatin1String("YES");
  const bool preceptsNone = f.FMlblPrecepts->text() == QLatin1String("YES");
  if (freeOfPatients && preceptsNone) {
    f.chkPractioner->setEnabled(true);
    f.chkPreceptor->setEnabled(true);
  }
  Profile.StaffRequired = false;
  Profile.PreceptorRequired = false;
  if (f.FMlblPrecepts->text() == QLatin1String("NO")) {
    f.cmdPreceptor->setEnabled(false);
    Profile.StaffRequired = true;
  }
  // Example: NO here and YES in FMlblPrecepts makes both staff and preceptor required, while the
  // preceptor button stays on and both boxes stay off.
  if (f.FMlblFutureAsgn->text() == QLatin1String("NO")) {
    Profile.StaffRequired = true;
    Profile.PreceptorRequired = true;
  }
  // A position that has a preceptor cannot be marked as one itself, but its preceptor can be sent
  // messages.
  if (!f.FMlblPreceptor->text().isEmpty()) {
    f.chkPreceptor->setEnabled(false);
    for (TFMCheckBox* box : preceptorBoxes) box->setEnabled(true);
  }
  // Comes after the YES and YES case above, so a team without primary care keeps the practitioner
  // box disabled even then.
  if (!Profile.TeamPrimaryCare) f.chkPractioner->setEnabled(false);
  // The last rule, and it overrides the others: a position that acts as a preceptor takes none, so
  // the button and the preceptor's message boxes go off.
  if (f.chkPreceptor->isChecked()) {
    f.cmdPreceptor->setEnabled(false);
    for (TFMCheckBox* box : preceptorBoxes) box->setEnabled(false);
  }
}

void TfrmAssigned::RefreshStaffHeader() {
  SetHeader(6, kNoStaff);
  if (PositionFiled()) {
    const QString holder = mainwin::PositionStaffMember(broker_, Profile.PositionIEN, {}, {});
    // The holder's name is the second piece of the answer. It may be empty, which is why the test
    // below accepts an empty header as well as the text for no staff.
    SetHeader(6, holder.section(QLatin1Char('^'), 1, 1));
  }
  // Without a staff member no preceptor can be assigned. This only switches the button off, so it
  // has to run after ApplySettingsRules, which switches it on.
  if (HeaderSection(6) == kNoStaff || HeaderSection(6).isEmpty())
    ui_->cmdPreceptor->setEnabled(false);
}

// Enables the window before loading, so that the rules and the staff header can switch the
// preceptor button off again. The position is locked and read anew to show what was assigned.
bool TfrmAssigned::StaffWindowClosed() {
  setEnabled(true);
  ui_->cmdStaff->setEnabled(true);
  ui_->cmdPreceptor->setEnabled(true);
  return LoadPosition();
}

QString TfrmAssigned::PreceptorText() const {
  return ui_->FMlblPreceptor->text();
}

// Must run while Profile.PositionIEN still names the locked position. One not filed was never
// locked, so there is nothing to release.
void TfrmAssigned::UnlockPosition() {
  if (!PositionFiled()) return;
  mainwin::LockNode(broker_, LockReference(Profile.PositionIEN), QStringLiteral("0"),
                    QStringLiteral("10"));
}

// Button, menu item and popup item change together; the preceptor button is left to the rules.
void TfrmAssigned::SetStaffCommandsEnabled(bool on) {
  ui_->cmdStaff->setEnabled(on);
  AssignStaff1->setEnabled(on);
  popAssignStaff->setEnabled(on);
}

// True lets the caller go on to another position. Answering Yes saves but still gives false, so
// the click ends at the present position; answering No gives true, and the next reading drops the
// edits.
bool TfrmAssigned::MayTurnAway() {
  if (!ui_->cmdSave->isEnabled()) return true;
  if (ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You have not saved your current changes!\r"
                                    "Do you want to save them now?"),
                     ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
    return true;
  SaveClick();
  return false;
}

void TfrmAssigned::PositionClicked() {
  Ui::TfrmAssigned& f = *ui_;
  QListWidgetItem* item = f.lstPositions->currentItem();
  if (!item) return;
  f.cboRole->setPalette(QPalette());
  f.cmdStaff->setEnabled(true);
  AllowNew(true);
  if (!MayTurnAway()) return;
  history_->SetControlsEnabled(false);
  const QString previous = Profile.PositionIEN;
  const QString chosen = PositionIENOf(item->text());
  // A click on the position already shown keeps its lock and contents. One that is not filed falls
  // through, so the clicked entry gets loaded.
  if (chosen == previous && PositionFiled()) return;
  // Released before the number changes, or the old position would stay locked.
  UnlockPosition();
  Profile.PositionIEN = chosen;
  f.tabPositions->setCurrentWidget(f.tabGeneral);
  if (!LoadPosition()) {
    // The position shown before stays, locked again; without it nothing can be edited.
    Profile.PositionIEN = previous;
    // Example: going from 12 to 15 while 15 is locked elsewhere. The lock on 12 is already gone,
    // so 12 is locked and read again; if that fails too, the pages are disabled.
    if (previous.isEmpty() || !PositionFiled() || !LoadPosition()) {
      Profile.PositionIEN.clear();
      ClearPositionControls();
      f.tabPositions->setEnabled(false);
    }
  }
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
}

void TfrmAssigned::ShowChanged() {
  Ui::TfrmAssigned& f = *ui_;
  // Unsaved changes, a new position among them, are asked about first; the list changes only
  // once they were saved or let go.
  if ((f.cmdSave->isEnabled() || TProfile::New(Profile.PositionIEN)) &&
      ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You have not saved your current changes!\r"
                                    "Do you want to save them now?"),
                     ui::Button::Yes | ui::Button::No) == ui::Button::Yes &&
      (!SaveClick() || flrPositions->HasChanges())) {
    // The choice has already changed when this runs, so it is flipped back, 1 to 0 or 0 to 1. The
    // blocker keeps that from starting this handler again.
    const QSignalBlocker quiet(f.optShow);
    f.optShow->setItemIndex(1 - f.optShow->itemIndex());
    return;
  }
  // The new list may bring up another position, so the present one is released while its number is
  // still known.
  UnlockPosition();
  if (TProfile::New(Profile.PositionIEN)) DropNewPosition();
  f.lblPositions->setText(f.optShow->itemIndex() == 1 ? QStringLiteral("All Team Positions")
                                                      : QStringLiteral("Active Team Positions"));
  const QString shown = Profile.PositionIEN;
  ListPositions();
  if (f.lstPositions->count() > 0) {
    // The position shown stays when the list holds it.
    const int row = qMax(0, ListedRow(shown));
    f.lstPositions->setCurrentRow(row);
    // The row may be another position: an inactive one shown under all positions is missing from
    // the active list, and row 0 takes its place.
    Profile.PositionIEN = PositionIENOf(f.lstPositions->item(row)->text());
    f.tabPositions->setEnabled(true);
  } else if (!history_->Inactivating) {
    f.tabPositions->setEnabled(false);
  }
  // Needed even if the same position stays, as its lock was released above.
  LoadPosition();
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
}

void TfrmAssigned::OpenClick() {
  // Goes on only when what the user asked to keep was filed.
  if (!mainwin::MayLeaveChanges(*flrPositions,
                                [this] { return SaveClick() && !flrPositions->HasChanges(); }))
    return;
  // Set at each opening, since "Active Only" may have changed since the last one.
  LookUpList->Screen = main_.ActiveOnly() ? mainwin::TMainPickers::kActiveTeamScreen : QString();
  LookUp->Title = QStringLiteral("Select Team");
  LookUp->SetAllowNew(false);
  ui_->tabPositions->setEnabled(true);
  bool isNew = false;
  if (!LookUp->Execute(isNew)) {
    // Cancelling keeps the present position and its lock, which is not released until a team is
    // chosen. A window with no position has nothing to show and closes.
    if (Profile.PositionIEN.isEmpty()) CloseWithoutAsking();
    return;
  }
  UnlockPosition();
  Profile.TeamIEN = LookUp->SelectedIEN.left(TProfile::kIENLength);
  // The picked record itself: the lookup adds what it listed to LookUpList, so the row picked
  // is no index into it.
  const TFMFieldObj* name = LookUp->SelectedRecord
                                ? LookUp->SelectedRecord->FieldByNumber(dd_numbers::team::kName)
                                : nullptr;
  Profile.TeamName = name ? name->ExternalValue : QString();
  // An empty number makes LoadTeamPositions show the new team's first position instead of looking
  // for one of the former team.
  Profile.PositionIEN.clear();
  LoadTeamPositions();
}

// Keeps the caller's wish apart from the state of the history entry; a new position needs both to
// allow it.
void TfrmAssigned::AllowNew(bool on) {
  newAllowed_ = on;
  UpdateNavigation();
}

void TfrmAssigned::UpdateNavigation() {
  // While a status date can be edited, a history entry is open, and neither another team nor a new
  // position may replace what is shown.
  const bool on = !ui_->txtStatusDate->isEnabled();
  OpenTeam1->setEnabled(on);
  for (QAction* action : {NewPosition1, popNew}) action->setEnabled(on && newAllowed_);
  ui_->cmdNew->setEnabled(on && newAllowed_);
}

// Runs from WindowState, so each item's state is worked out afresh from the window and not
// switched by the single handlers.
void TfrmAssigned::UpdateMenuItems() {
  UpdateNavigation();
  // Any of three signs is enough: a changed control, data already queued in the filer, or an
  // enabled Save button.
  const bool pending = !flrPositions->ChangedControls().isEmpty() ||
                       !flrPositions->QueuedFDA().empty() || ui_->cmdSave->isEnabled();
  for (QAction* action : {Undo1, popUndo, Save1, popSave}) action->setEnabled(pending);
  const bool listed = ui_->lstPositions->count() > 0;
  // Removing takes the delete key and a position that is both listed and filed; a new one has
  // nothing on the server to remove.
  RemovePosition1->setEnabled(DeleteKey() && listed && PositionFiled());
  // Only an entry that is filed and open for editing can be deleted, and only with the delete key.
  DeleteHistoryEntry1->setEnabled(DeleteKey() && ui_->txtStatusDate->isEnabled() &&
                                  history_->OpenedFiledEntry());
}

void TfrmAssigned::contextMenuEvent(QContextMenuEvent* event) {
  popPosition->exec(event->globalPos());
}

// Serves both F1 and the Help button; a page without a topic of its own gets the window's.
int TfrmAssigned::HelpTopic() const {
  QWidget* page = ui_->tabPositions->currentWidget();
  return page == ui_->tabGeneral    ? kHelpGeneral
         : page == ui_->tabSettings ? kHelpSettings
         : page == ui_->tabMessages ? kHelpMessages
         : page == ui_->tabHistory  ? kHelpHistory
                                    : kHelpWindow;
}

void TfrmAssigned::HelpClick() {
  ui::ShowHelp(HelpTopic());
}

// closing_ goes up first so that closeEvent skips its question. Inside an MDI frame the frame is
// closed, which closes this window with it.
void TfrmAssigned::CloseWithoutAsking() {
  closing_ = true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void TfrmAssigned::closeEvent(QCloseEvent* event) {
  // The window closes only when everything was filed.
  if (!closing_ && !mainwin::MayLeaveChanges(*flrPositions, [this] {
        return SaveClick() && !flrPositions->HasChanges();
      })) {
    // The user cancelled or the saving failed, so the window, its lock and the disabled caller
    // stay as they are.
    event->ignore();
    return;
  }
  // From here on a second close does not ask again, and Start and LoadTeamPositions see that they
  // must stop.
  closing_ = true;
  UnlockPosition();
  // The window this one was opened from gets its input back before Closed tells listeners, so they
  // find it usable.
  if (Profile.CallerWindow) Profile.CallerWindow->setEnabled(true);
  emit Closed();
  event->accept();
  // cmdClose and Exit1 close only this widget, so its frame has to be closed too.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
}

}  // namespace zepa::setup
