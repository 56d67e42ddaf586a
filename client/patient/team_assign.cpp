#include "client/patient/team_assign.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "client/broker/broker.h"
#include "client/broker/broker_ui.h"
#include "client/broker/piece.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/finder.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/lister.h"
#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/capacity.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/pos_info.h"
#include "client/patient/tabbed_list_box.h"
#include "client/session/convert_error.h"
#include "client/session/fm_dates.h"
#include "client/session/keep_pending.h"
#include "client/session/list_calls.h"
#include "client/session/sc_user.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "client/ui/fonts.h"
#include "client/ui/help.h"
#include "client/ui/help_key.h"

namespace zepa::patient {
namespace {

constexpr int kHelp = 80000;
constexpr int kColumn = 25;
// A position line: its marker, four spaces and four columns with a space between them.
constexpr int kLineLength = 3 + 4 + 4 * kColumn + 3;
const QString kNotUpdated = QStringLiteral("Record was not updated!");
const QString kPositionsHeader = QStringLiteral(
    "PC     Team Member               Position                  Preceptor                 "
    "Standard Role");

QString Column(const QString& text) {
  return text.leftJustified(kColumn, QLatin1Char(' '), true);
}

QString Value(const TFMGets& gets, const char* field, bool internal) {
  const TFMFieldObj* f = gets.FieldObj(QString::fromLatin1(field));
  return f ? (internal ? f->InternalValue : f->ExternalValue) : QString();
}

QString Now() {
  return core::DateTimeToFM(true, QDateTime::currentDateTime());
}

QString Today() {
  return core::DateToFM(QDate::currentDate());
}

QString OrNo(const QString& text) {
  return text.isEmpty() ? QStringLiteral("NO") : text;
}

bool Blank(const core::DateEntryField* field) {
  return field->enteredText().isEmpty();
}

TFMGets* NewGets(QObject* owner, TRPCBroker& broker, const char* name, const char* file,
                 QStringList fields) {
  auto* gets = new TFMGets(owner);
  gets->setObjectName(QString::fromLatin1(name));
  gets->setRPCBroker(&broker);
  gets->FileNumber = QString::fromLatin1(file);
  gets->FieldNumbers = std::move(fields);
  gets->GetsFlags = gfExternal | gfInternal;
  return gets;
}

QLabel* AddValue(QFormLayout* form, const char* name, const QString& caption) {
  auto* label = new QLabel;
  label->setObjectName(QString::fromLatin1(name));
  form->addRow(caption, label);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// Files the fields of one entry; the queue stays when the server refuses it.
bool File(TFMFiler& filer, const QString& file, const QString& iens,
          const QMap<QString, QString>& fields) {
  filer.Clear();
  for (auto it = fields.begin(); it != fields.end(); ++it)
    filer.AddFDA(file, iens, it.key(), it.value());
  if (setup::UpdateKeepingChanges(filer)) return true;
  if (!filer.Errors().empty()) filer.ShowErrors();
  return false;
}

// The text, then on lines of their own the server's reason of a refusal: what follows the
// first two pieces of line 0, and any further lines.
QString WithReason(const QString& text, const QStringList& answer) {
  QStringList reason{answer.value(0).section(QLatin1Char('^'), 2)};
  reason += answer.mid(1);
  reason.removeAll(QString());
  return reason.isEmpty() ? text : text + QLatin1Char('\r') + reason.join(QLatin1Char('\r'));
}

}  // namespace

TfrmTeamAssign::TfrmTeamAssign(core::TfrmMain& main, const TTeamAsgnRecord& record,
                               const QString& currentPrimaryCareTeam, QWidget* parent)
    : QWidget(parent), main_(main), rec_(record), currentPCTeam_(currentPrimaryCareTeam) {
  setObjectName(QStringLiteral("frmTeamAssign"));
  setWindowTitle(QStringLiteral("Team - Position Assignments"));
  ui::InstallHelpKey(*this, kHelpContext);
  TRPCBroker& broker = main_.Broker();
  getTeamAsgn = NewGets(this, broker, "getTeamAsgn", "404.42",
                        {".01", ".02", ".09", ".08", ".1", ".11", ".12", ".13", ".14"});
  getTeamInfo = NewGets(this, broker, "getTeamInfo", "404.51",
                        {".01", ".05", ".13", ".1", "201", ".08", ".03", ".07", ".06"});
  getPosInfo = NewGets(this, broker, "getPosInfo", "404.43",
                       {".01", ".02", ".03", ".04", ".05", ".06", ".07", ".08", ".09"});
  getPosAsgnInfo = NewGets(this, broker, "getPosAsgnInfo", "404.57", {".01", ".08", "201"});
  getPosClinic = NewGets(this, broker, "getPosClinic", "404.57", {".01", ".09"});
  flrTeam = new TFMFiler(this);
  flrTeam->setObjectName(QStringLiteral("flrTeam"));
  flrTeam->setRPCBroker(&broker);
  flrPosAsgn = new TFMFiler(this);
  flrPosAsgn->setObjectName(QStringLiteral("flrPosAsgn"));
  flrPosAsgn->setRPCBroker(&broker);
  ltrPositions = new TFMLister(this);
  ltrPositions->setObjectName(QStringLiteral("ltrPositions"));
  ltrPositions->setRPCBroker(&broker);
  ltrPositions->FileNumber = QStringLiteral("404.57");
  ltrPositions->FieldNumbers = {".01", "304"};
  PositionsLookup = new TFMLookUp(this);
  PositionsLookup->setObjectName(QStringLiteral("PositionsLookup"));
  PositionsLookup->SetFMLister(ltrPositions);
  BuildWindow();
}

TfrmTeamAssign::~TfrmTeamAssign() = default;

void TfrmTeamAssign::BuildWindow() {
  auto* header = new QFrame(this);
  header->setObjectName(QStringLiteral("hdrForm"));
  header->setFrameShape(QFrame::StyledPanel);
  hdrTeam = new QLabel(header);
  hdrTeam->setObjectName(QStringLiteral("hdrTeam"));
  hdrPatient = new QLabel(header);
  hdrPatient->setObjectName(QStringLiteral("hdrPatient"));
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(2, 2, 2, 2);
  headerLayout->addWidget(new QLabel(QStringLiteral(" Team: "), header));
  headerLayout->addWidget(hdrTeam, 1);
  headerLayout->addWidget(new QLabel(QStringLiteral("  Patient:"), header));
  headerLayout->addWidget(hdrPatient, 1);

  tabInfo = new QTabWidget(this);
  tabInfo->setObjectName(QStringLiteral("tabInfo"));
  pageTeam = BuildTeamPage();
  pagePositions = BuildPositionsPage();
  tabInfo->addTab(pageTeam, QStringLiteral("&Team Assignment"));
  tabInfo->addTab(pagePositions, QStringLiteral("&Position Assignments"));

  cmdClose = Button(this, "cmdClose", QStringLiteral("&Close"));
  cmdHelp = Button(this, "cmdHelp", QStringLiteral("&Help"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdClose);
  bottom->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(tabInfo, 1);
  layout->addLayout(bottom);
  BuildMenus(layout);

  connect(cmdClose, &QPushButton::clicked, this, [this] {
    QWidget* frame = parentWidget() ? parentWidget() : this;
    frame->close();
  });
  connect(cmdHelp, &QPushButton::clicked, this,
          [this] { ui::ShowHelp(tabInfo->currentWidget() == pageTeam ? 70500 : 70400); });
}

void TfrmTeamAssign::BuildMenus(QVBoxLayout* layout) {
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  auto item = [this](QMenu* menu, const char* name, const QString& text, auto handler) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  auto saveTeam = [this] { SaveTeam(); };
  auto cancelTeam = [this] {
    EnableTeamButtons(false);
    CancelTeam();
  };
  auto savePosition = [this] { SavePosition(); };
  mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  mnuTeamAssignment = mnuEdit->addMenu(QStringLiteral("Team Assignment"));
  TeamSave1 = item(mnuTeamAssignment, "TeamSave1", QStringLiteral("&Save"), saveTeam);
  // The menu's Cancel leaves Save as it is, so a new assignment's close may still ask.
  TeamCancel1 =
      item(mnuTeamAssignment, "TeamCancel1", QStringLiteral("&Cancel"), [this] { CancelTeam(); });
  mnuPositionAssignment = mnuEdit->addMenu(QStringLiteral("Position Assignment"));
  EditAssignment1 = item(mnuPositionAssignment, "EditAssignment1",
                         QStringLiteral("&Edit Assignment"), &TfrmTeamAssign::EditPosition);
  PositionNew1 = item(mnuPositionAssignment, "PositionNew1", QStringLiteral("&New"),
                      &TfrmTeamAssign::NewPosition);
  PositionSave1 =
      item(mnuPositionAssignment, "PositionSave1", QStringLiteral("&Save"), savePosition);
  PositionCancel1 = item(mnuPositionAssignment, "PositionCancel1", QStringLiteral("&Cancel"),
                         &TfrmTeamAssign::CancelPosition);
  PositionDelete1 = item(mnuPositionAssignment, "PositionDelete1", QStringLiteral("Delete"),
                         &TfrmTeamAssign::DeletePosition);
  mnuTeamPopup = new QMenu(this);
  SaveTeam1 = item(mnuTeamPopup, "SaveTeam1", QStringLiteral("Save Team"), saveTeam);
  CancelTeam1 = item(mnuTeamPopup, "CancelTeam1", QStringLiteral("Cancel Team"), cancelTeam);
  mnuPositionPopup = new QMenu(this);
  EditPosition1 = item(mnuPositionPopup, "EditPosition1", QStringLiteral("Edit Position"),
                       &TfrmTeamAssign::EditPosition);
  NewPosition1 = item(mnuPositionPopup, "NewPosition1", QStringLiteral("New Position"),
                      &TfrmTeamAssign::NewPosition);
  SavePosition1 =
      item(mnuPositionPopup, "SavePosition1", QStringLiteral("Save Position"), savePosition);
  CancelPosition1 = item(mnuPositionPopup, "CancelPosition1", QStringLiteral("Cancel Position"),
                         &TfrmTeamAssign::CancelPosition);
  for (QMenu* menu : {mnuEdit, mnuTeamPopup, mnuPositionPopup})
    connect(menu, &QMenu::aboutToShow, this, &TfrmTeamAssign::UpdateMenus);
  // The notebook's context menu follows the page shown.
  tabInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabInfo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = tabInfo->currentWidget() == pageTeam ? mnuTeamPopup : mnuPositionPopup;
    menu->popup(tabInfo->mapToGlobal(at));
  });
}

void TfrmTeamAssign::UpdateMenus() {
  const bool teamPage = tabInfo->currentWidget() == pageTeam;
  const bool selected = !lstPositions->selectedItems().isEmpty();
  mnuTeamAssignment->menuAction()->setEnabled(teamPage);
  mnuPositionAssignment->menuAction()->setEnabled(!teamPage);
  for (QAction* a : {EditAssignment1, EditPosition1}) a->setEnabled(selected);
  for (QAction* a : {PositionSave1, SavePosition1}) a->setEnabled(cmdPSave->isEnabled());
  for (QAction* a : {PositionCancel1, CancelPosition1}) a->setEnabled(cmdPCancel->isEnabled());
  PositionDelete1->setEnabled(selected && deleteRight_);
  for (QAction* a : {TeamSave1, SaveTeam1}) a->setEnabled(cmdSave->isEnabled());
  for (QAction* a : {TeamCancel1, CancelTeam1}) a->setEnabled(cmdCancel->isEnabled());
}

QWidget* TfrmTeamAssign::BuildTeamPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pageTeam"));
  auto* team = new QGroupBox(QStringLiteral("Team"), page);
  auto* teamForm = new QFormLayout(team);
  lblTeamName = AddValue(teamForm, "lblTeamName", QStringLiteral("Name:"));
  lblTeamPurpose = AddValue(teamForm, "lblTeamPurpose", QStringLiteral("Purpose:"));
  lblInstitution = AddValue(teamForm, "lblInstitution", QStringLiteral("Institution:"));
  lblService = AddValue(teamForm, "lblService", QStringLiteral("Service:"));
  lblPrimaryCare =
      AddValue(teamForm, "lblPrimaryCare", QStringLiteral("Can Provide Primary Care?"));
  lblConsults = AddValue(teamForm, "lblConsults", QStringLiteral("Restrict  Consults for Team?"));
  auto* availability = new QGroupBox(QStringLiteral("Availability:"), page);
  auto* availForm = new QFormLayout(availability);
  lblCLosed = AddValue(availForm, "lblCLosed", QStringLiteral("Closed:"));
  lblAssigned = AddValue(availForm, "lblAssigned", QStringLiteral("Assigned:"));
  lblMaximum = AddValue(availForm, "lblMaximum", QStringLiteral("Maximum:"));
  auto* dates = new QGroupBox(QStringLiteral("Dates"), page);
  auto* datesForm = new QFormLayout(dates);
  txtAssignDt = new core::DateEntryField(dates);
  txtAssignDt->setObjectName(QStringLiteral("txtAssignDt"));
  txtDischargeDt = new core::DateEntryField(dates);
  txtDischargeDt->setObjectName(QStringLiteral("txtDischargeDt"));
  datesForm->addRow(QStringLiteral("Assigned:"), txtAssignDt);
  datesForm->addRow(QStringLiteral("Discharged:"), txtDischargeDt);
  chkPrimaryCare = new QCheckBox(QStringLiteral("Primary Care Team for this Patient?"), page);
  chkPrimaryCare->setObjectName(QStringLiteral("chkPrimaryCare"));
  chkRestrict = new QCheckBox(QStringLiteral("Restrict Consults for this Patient?"), page);
  chkRestrict->setObjectName(QStringLiteral("chkRestrict"));
  cmdSave = Button(page, "cmdSave", QStringLiteral("Sa&ve"));
  cmdCancel = Button(page, "cmdCancel", QStringLiteral("Ca&ncel"));
  ui::SetHelpContext(*cmdSave, 1230);
  ui::SetHelpContext(*cmdCancel, 1240);
  EnableTeamButtons(false);

  auto* right = new QVBoxLayout;
  right->addWidget(availability);
  right->addWidget(dates);
  auto* top = new QHBoxLayout;
  top->addWidget(team, 3);
  top->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addWidget(chkPrimaryCare);
  layout->addWidget(chkRestrict);
  layout->addStretch();
  layout->addLayout(buttons);

  for (core::DateEntryField* field : {txtAssignDt, txtDischargeDt}) {
    field->installEventFilter(this);
    // A date typed or spun away from the stored one is a change to save, before the field is
    // left; a blanked field changes nothing.
    connect(field, &core::DateEntryField::changed, this, [this, field] {
      if (!Blank(field) && core::DateToFM(field->date()) != StoredDate(field))
        EnableTeamButtons(true);
    });
    // A double click picks the day on the calendar, then the field's leave check runs.
    connect(field, &core::DateEntryField::doubleClicked, this, [this, field] {
      core::TfrmEnterDate& calendar = *core::TfrmEnterDate::Instance();
      const QDate start = field->date().isValid() ? field->date() : QDate::currentDate();
      calendar.InitialDate = QDateTime(start, QTime());
      if (ui::Exec(calendar) != QDialog::Accepted) return;
      field->setDate(QDate::fromString(calendar.SelectedDateText, QStringLiteral("MM/dd/yyyy")));
      field->setFocus();
      LeaveDate(field);
    });
  }
  connect(chkPrimaryCare, &QCheckBox::clicked, this, &TfrmTeamAssign::PrimaryCareClicked);
  connect(chkRestrict, &QCheckBox::clicked, this, &TfrmTeamAssign::RestrictClicked);
  chkRestrict->installEventFilter(this);
  connect(cmdSave, &QPushButton::clicked, this, [this] { SaveTeam(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    EnableTeamButtons(false);
    CancelTeam();
  });
  return page;
}

QWidget* TfrmTeamAssign::BuildPositionsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pagePositions"));
  auto* header = new QLabel(kPositionsHeader, page);
  header->setObjectName(QStringLiteral("hdrPositions"));
  header->setFont(ui::FixedPitchFont());
  lstPositions = new TTabbedListBox(page);
  lstPositions->setObjectName(QStringLiteral("lstPositions"));
  lstPositions->setAccessibleName(QStringLiteral("Position assignments"));
  lstPositions->setFont(ui::FixedPitchFont());
  lstPositions->installEventFilter(this);
  // Wide enough for a whole line, its standard role included, with room for a vertical scroll bar.
  lstPositions->setMinimumWidth(
      QFontMetrics(ui::FixedPitchFont()).horizontalAdvance(QString(kLineLength, QLatin1Char('M'))) +
      lstPositions->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24);
  pnlAdd = new QFrame(page);
  pnlAdd->setObjectName(QStringLiteral("pnlAdd"));
  pnlAdd->setAutoFillBackground(true);
  QPalette yellow = pnlAdd->palette();
  yellow.setColor(QPalette::Window, QColor(255, 255, 225));
  pnlAdd->setPalette(yellow);
  lblAdd = new QLabel(pnlAdd);
  lblAdd->setObjectName(QStringLiteral("lblAdd"));
  auto* addLayout = new QHBoxLayout(pnlAdd);
  addLayout->addWidget(new QLabel(QStringLiteral("Adding: "), pnlAdd));
  addLayout->addWidget(lblAdd, 1);
  pnlAdd->hide();
  cmdPAssign = Button(page, "cmdPAssign", QStringLiteral("A&ssign"));
  ui::SetHelpContext(*cmdPAssign, 70200);
  cmdPSave = Button(page, "cmdPSave", QStringLiteral("Sa&ve"));
  cmdPCancel = Button(page, "cmdPCancel", QStringLiteral("Ca&ncel"));
  cmdPDelete = Button(page, "cmdPDelete", QStringLiteral("Delete"));
  cmdPSave->setEnabled(false);
  cmdPCancel->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdPDelete);
  buttons->addStretch();
  for (QPushButton* b : {cmdPAssign, cmdPSave, cmdPCancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(page);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addWidget(lstPositions, 1);
  layout->addSpacing(6);
  layout->addWidget(pnlAdd);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  connect(cmdPAssign, &QPushButton::clicked, this, &TfrmTeamAssign::NewPosition);
  connect(cmdPSave, &QPushButton::clicked, this, [this] { SavePosition(); });
  connect(cmdPCancel, &QPushButton::clicked, this, &TfrmTeamAssign::CancelPosition);
  connect(cmdPDelete, &QPushButton::clicked, this, &TfrmTeamAssign::DeletePosition);
  connect(lstPositions, &QListWidget::itemDoubleClicked, this, &TfrmTeamAssign::EditPosition);
  connect(lstPositions, &QListWidget::itemSelectionChanged, this, [this] {
    cmdPDelete->setEnabled(deleteRight_ && !lstPositions->selectedItems().isEmpty());
  });
  cmdPDelete->setEnabled(false);
  return page;
}

QString TfrmTeamAssign::UserIEN() const {
  return main_.CurrentUser ? main_.CurrentUser->UserIEN() : QString();
}

void TfrmTeamAssign::EnableTeamButtons(bool on) {
  cmdSave->setEnabled(on);
  cmdCancel->setEnabled(on);
}

void TfrmTeamAssign::InitializeAssignment() {
  deleteRight_ = core::HasSecurityKey(main_.Broker(), QStringLiteral("SC ZEPA DELETE"));
  lstPositions->SetLines({});
  hdrTeam->setText(rec_.TeamName);
  hdrPatient->setText(rec_.PatientName);
  getTeamInfo->SetIENS(rec_.TeamIEN);
  getTeamInfo->GetData();
  lblTeamName->setText(Value(*getTeamInfo, ".01", false));
  lblTeamPurpose->setText(Value(*getTeamInfo, ".03", false));
  lblInstitution->setText(Value(*getTeamInfo, ".07", false));
  lblService->setText(Value(*getTeamInfo, ".06", false));
  lblPrimaryCare->setText(OrNo(Value(*getTeamInfo, ".05", false)));
  lblConsults->setText(OrNo(Value(*getTeamInfo, ".13", false)));
  lblCLosed->setText(OrNo(Value(*getTeamInfo, ".1", false)));
  lblAssigned->setText(Value(*getTeamInfo, "201", false));
  lblMaximum->setText(Value(*getTeamInfo, ".08", false));

  const bool otherPCTeam = currentPCTeam_ != QLatin1String("0") && !currentPCTeam_.isEmpty() &&
                           currentPCTeam_ != rec_.TeamIEN;
  const bool pcAllowed = lblPrimaryCare->text() != QLatin1String("NO") && !otherPCTeam;
  chkPrimaryCare->setEnabled(pcAllowed);
  if (!pcAllowed) {
    pcValue_ = QStringLiteral("99");
    chkPrimaryCare->setChecked(false);
  }
  if (rec_.Existing != 0) {
    LoadAssignment();
    LoadPositions();
    EnableTeamButtons(false);
  } else {
    tabInfo->setTabEnabled(1, false);
    PrepareNew();
  }
  posChanges_.clear();
}

void TfrmTeamAssign::PrepareNew() {
  newRecord_ = true;
  asgnDt_.clear();
  disDt_.clear();
  teamChanges_.clear();
  txtAssignDt->setDate(QDate::currentDate());
  teamChanges_[QStringLiteral(".12")] = Now();
  txtDischargeDt->setDate({});
  EnableTeamButtons(true);
  txtAssignDt->setFocus();
  chkRestrict->setEnabled(true);
  chkRestrict->setChecked(false);
  restrictValue_ = QStringLiteral("0");
}

void TfrmTeamAssign::LoadAssignment() {
  if (rec_.TeamAssignIEN.isEmpty()) return;
  getTeamAsgn->SetIENS(rec_.TeamAssignIEN);
  getTeamAsgn->GetData();
  asgnDt_ = Value(*getTeamAsgn, ".02", true);
  disDt_ = Value(*getTeamAsgn, ".09", true);
  pcValue_ = Value(*getTeamAsgn, ".08", true);
  restrictValue_ = Value(*getTeamAsgn, ".1", true);
  txtAssignDt->setDate(asgnDt_.isEmpty() ? QDate() : core::FMDateToDate(asgnDt_));
  txtDischargeDt->setDate(disDt_.isEmpty() ? QDate() : core::FMDateToDate(disDt_));
  chkPrimaryCare->setChecked(pcValue_ == QLatin1String("1"));
  chkRestrict->setEnabled(true);
  chkRestrict->setChecked(restrictValue_ == QLatin1String("1"));
  teamChanges_.clear();
}

void TfrmTeamAssign::LoadPositions() {
  rawPositions_.clear();
  const bool all = main_.ShowAllTeams->isChecked();
  core::PositionAssignmentList(main_.Broker(), rec_.TeamAssignIEN, rec_.PatientIEN,
                               all ? QStringLiteral("2900101") : QString(),
                               all ? QStringLiteral("3991231") : QString(), rawPositions_);
  QStringList lines;
  for (const QString& raw : rawPositions_) {
    QString marker = QStringLiteral("   ");
    if (Piece(raw, 11) == QLatin1String("1") && chkPrimaryCare->isChecked())
      marker = Piece(raw, 10).isEmpty() ? QStringLiteral(" * ") : QStringLiteral(" x ");
    lines << marker + QStringLiteral("    ") + Column(Piece(raw, 8)) + QLatin1Char(' ') +
                 Column(Piece(raw, 4)) + QLatin1Char(' ') + Column(Piece(raw, 10)) +
                 QLatin1Char(' ') + Column(Piece(raw, 6));
  }
  lstPositions->SetLines(lines);
}

QString& TfrmTeamAssign::StoredDate(core::DateEntryField* field) {
  return field == txtAssignDt ? asgnDt_ : disDt_;
}

void TfrmTeamAssign::LeaveDate(core::DateEntryField* field) {
  if (closing_ || Blank(field)) return;
  const QString fm = core::DateToFM(field->date());
  QString& stored = StoredDate(field);
  if (!fm.isEmpty() && fm.compare(stored, Qt::CaseInsensitive) == 0) return;
  if (!field->date().isValid()) {
    core::StatusMessage(QStringLiteral("  Invalid date"), true);
    field->setFocus();
    return;
  }
  if (!stored.isEmpty() && !newRecord_) {
    const ui::Button answer = ui::MessageDlg(
        ui::MsgKind::Confirmation,
        QStringLiteral("You are changing an existing date.  This\rmay cause problems with other "
                       "applications.\rPlease see HELP for additional information.\rDo you wish "
                       "to change it now?"),
        ui::Button::Yes | ui::Button::Cancel | ui::Button::Help, kHelp);
    if (answer != ui::Button::Yes) {
      field->setDate(core::FMDateToDate(stored));
      if (teamChanges_.isEmpty()) EnableTeamButtons(false);
      return;
    }
  }
  stored = fm;
  teamChanges_[field == txtAssignDt ? QStringLiteral(".02") : QStringLiteral(".09")] = fm;
  EnableTeamButtons(true);
}

void TfrmTeamAssign::PrimaryCareClicked() {
  pcValue_ = chkPrimaryCare->isChecked() ? QStringLiteral("1") : QStringLiteral("99");
  teamChanges_[QStringLiteral(".08")] = pcValue_;
  EnableTeamButtons(true);
}

void TfrmTeamAssign::RestrictClicked() {
  restrictValue_ = chkRestrict->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (restrictValue_ == restrictOnEntry_) {
    teamChanges_.remove(QStringLiteral(".1"));
    return;
  }
  teamChanges_[QStringLiteral(".1")] = restrictValue_;
  EnableTeamButtons(true);
}

bool TfrmTeamAssign::SaveTeam() {
  // The leave check of the field being edited runs first.
  for (core::DateEntryField* field : {txtAssignDt, txtDischargeDt})
    if (field->hasFocus()) LeaveDate(field);
  if (newRecord_ && !teamChanges_.contains(QStringLiteral(".02")) && !Blank(txtAssignDt))
    LeaveDate(txtAssignDt);
  if (asgnDt_.isEmpty()) {
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Date assigned to team is required"),
                   ui::Button::Ok);
    return false;
  }
  const broker::BusyCursor cursor;
  QStringList active;
  if (!newRecord_)
    core::ActivePositionAssignments(main_.Broker(), rec_.TeamIEN, rec_.PatientIEN, QString(),
                                    QString(), active);
  // A discharge date before the date assigned would end the assignment before it began.
  if (!Blank(txtDischargeDt) && !disDt_.isEmpty() && disDt_.toDouble() < asgnDt_.toDouble()) {
    ui::MessageDlg(
        ui::MsgKind::Information,
        QStringLiteral("Discharge date cannot be earlier than ") + core::FMDateToText(asgnDt_),
        ui::Button::Ok);
    txtDischargeDt->setFocus();
    return false;
  }
  // Whenever the assignment has a discharge date, positions still active (added since it was
  // given, say) are reviewed and discharged with it.
  const bool discharging = !Blank(txtDischargeDt) && !disDt_.isEmpty();
  if (!active.isEmpty() && discharging) {
    QStringList review;
    for (const QString& line : active)
      review << Column(Piece(line, 2)) + QLatin1Char(' ') + Column(Piece(line, 5));
    core::TFRMDISCHARGEMEMO& memo = *core::TFRMDISCHARGEMEMO::Instance();
    memo.RestoreDesign();
    memo.setWindowTitle(QStringLiteral("Review active positions"));
    if (auto* heading = memo.findChild<QLabel*>(QStringLiteral("Label1")))
      heading->setText(QStringLiteral("Current active positions"));
    memo.SetLines(review);
    const bool discharge = ui::Exec(memo) == QDialog::Accepted;
    memo.RestoreDesign();
    if (!discharge) {
      disDt_.clear();
      txtDischargeDt->setDate({});
      teamChanges_.remove(QStringLiteral(".09"));
      cmdSave->setEnabled(!teamChanges_.isEmpty());
      ui::MessageDlg(ui::MsgKind::Warning, kNotUpdated, ui::Button::Ok | ui::Button::Help, kHelp);
      return false;
    }
  }
  bool positionsDischarged = false;
  if (!teamChanges_.isEmpty()) {
    QMap<QString, QString> fields = teamChanges_;
    if (!newRecord_) {
      if (discharging && !active.isEmpty()) {
        const QStringList answer = core::CallWithList(
            QStringLiteral("SCMC DIS TEAM POS"), {{QStringLiteral("DFN"), rec_.PatientIEN},
                                                  {QStringLiteral("TMASGN"), rec_.TeamAssignIEN},
                                                  {QStringLiteral("DATE"), disDt_}});
        if (answer.value(0) == QLatin1String("0")) {
          ui::MessageDlg(ui::MsgKind::Warning,
                         QStringLiteral("Unable to discharge some or all position assignments!\r"
                                        "Team discharge abandoned.\rPlease discharge positions "
                                        "individually"),
                         ui::Button::Ok | ui::Button::Help, kHelp);
          disDt_.clear();
          txtDischargeDt->setDate({});
          teamChanges_.remove(QStringLiteral(".09"));
          // Other changes stay pending with Save on; nothing of this save was filed.
          cmdSave->setEnabled(!teamChanges_.isEmpty());
          cmdCancel->setEnabled(!teamChanges_.isEmpty());
          return false;
        }
        positionsDischarged = true;
      }
      Mail("BT", rec_.TeamAssignIEN);
      fields[QStringLiteral(".14")] = Now();
      fields[QStringLiteral(".13")] = UserIEN();
    } else {
      fields[QStringLiteral(".01")] = rec_.PatientIEN;
      fields[QStringLiteral(".03")] = rec_.TeamIEN;
      fields[QStringLiteral(".11")] = UserIEN();
      if (!fields.contains(QStringLiteral(".08")))
        fields[QStringLiteral(".08")] = pcValue_.isEmpty() ? QStringLiteral("99") : pcValue_;
      if (!fields.contains(QStringLiteral(".1"))) fields[QStringLiteral(".1")] = restrictValue_;
    }
    const QString iens = newRecord_ ? QStringLiteral("+1,") : rec_.TeamAssignIEN + QLatin1Char(',');
    bool filed = File(*flrTeam, QStringLiteral("404.42"), iens, fields);
    QString given;
    if (filed && newRecord_) {
      given = flrTeam->NewIEN(QStringLiteral("+1,")).left(20);
      filed = !given.isEmpty();
    }
    if (!filed) {
      ui::MessageDlg(ui::MsgKind::Warning, kNotUpdated, ui::Button::Ok | ui::Button::Help, kHelp);
      if (positionsDischarged) {
        ui::MessageDlg(ui::MsgKind::Warning,
                       QStringLiteral("The active position assignments were discharged, but the "
                                      "team assignment was not."),
                       ui::Button::Ok);
        LoadPositions();
      }
      // The assignment stays as it was (new or existing) with its changes pending.
      EnableTeamButtons(true);
      return false;
    }
    core::StatusMessage(QStringLiteral("Team assignment for ") + rec_.PatientName.trimmed() +
                            QStringLiteral(" saved."),
                        false);
    tabInfo->setTabEnabled(1, true);
    if (newRecord_) {
      rec_.TeamAssignIEN = given;
      rec_.DateAssigned = asgnDt_;
    }
    Mail("AT", rec_.TeamAssignIEN);
    teamChanges_.clear();
    flrTeam->Clear();
    if (positionsDischarged) LoadPositions();
  }
  newRecord_ = false;
  EnableTeamButtons(false);
  RefreshOwner();
  rec_.Existing = 2;
  restrictOnEntry_ = restrictValue_;
  return true;
}

void TfrmTeamAssign::CancelTeam() {
  if (rec_.Existing != 0 && !newRecord_) {
    LoadAssignment();
    return;
  }
  QWidget* frame = parentWidget() ? parentWidget() : this;
  QTimer::singleShot(0, frame, &QWidget::close);
}

void TfrmTeamAssign::NewPosition() {
  ltrPositions->RecordList.Clear();
  ltrPositions->PartList.clear();
  ltrPositions->Number = QStringLiteral("*");
  PositionsLookup->Title = QStringLiteral("Select Position:");
  PositionsLookup->SetAllowNew(false);
  ltrPositions->Screen = QStringLiteral("IF $P(^(0),U,2)=\"") + rec_.TeamIEN +
                         QStringLiteral("\",+$$ACTTP^SCMCTPU(Y)=1,+$$OKPREC5^SCMCLK(Y)=1");
  bool isNew = false;
  if (!PositionsLookup->Execute(isNew)) return;
  const QString position = PositionsLookup->SelectedIEN;
  const QString name = Piece(FindEntryLine(*ltrPositions, position, 1), 2);

  // The patient already on this position (on a line still active) is not assigned twice, and
  // is never offered its waiting list.
  for (const QString& raw : rawPositions_)
    if (Piece(raw, 4) == name && Piece(raw, 13).isEmpty()) {
      ui::MessageDlg(ui::MsgKind::Information,
                     QStringLiteral("Patient is already assigned to this position"),
                     ui::Button::Ok);
      return;
    }

  getPosAsgnInfo->SetIENS(position);
  getPosAsgnInfo->GetData();
  const QString count = Value(*getPosAsgnInfo, "201", true);
  const QString maximum = Value(*getPosAsgnInfo, ".08", true).remove(QLatin1Char(','));
  const QString node = core::GlobalNode(
      main_.Broker(), QStringLiteral("^SCTM(404.57,") + position + QStringLiteral(",0)"));
  const QString assignment =
      Piece(node, 4) == QLatin1String("1")
          ? rec_.PatientIEN + QLatin1Char('^') + rec_.TeamIEN + QLatin1Char('^') + position
          : QStringLiteral("-");
  // A position without a maximum takes any number of patients.
  if (!maximum.isEmpty() && !core::CheckPositionCapacity(count.isEmpty() ? 0 : count.toInt(),
                                                         maximum.toInt(), assignment))
    return;

  posIEN_ = QStringLiteral("+1");
  posPosition_ = position;
  posName_ = name;
  posAsgn_.clear();
  posUnAsgn_.clear();
  posRole_.clear();
  posChanges_.clear();
  getPosClinic->SetIENS(position);
  getPosClinic->GetData();
  clinicIEN_ = Value(*getPosClinic, ".09", true).left(20);
  clinicName_ = clinicIEN_.isEmpty() ? QString() : Value(*getPosClinic, ".09", false).left(30);
  RunPositionInfo(true, Today(), QString(), QStringLiteral("0"), name);
}

void TfrmTeamAssign::EditPosition() {
  const int row = lstPositions->currentRow();
  if (row < 0 || row >= rawPositions_.size() || lstPositions->selectedItems().isEmpty()) return;
  const QString raw = rawPositions_[row];
  posIEN_ = Piece(raw, 2);
  getPosInfo->SetIENS(posIEN_);
  getPosInfo->GetData();
  posPosition_ = Value(*getPosInfo, ".02", true);
  posName_ = Value(*getPosInfo, ".02", false);
  posAsgn_ = Value(*getPosInfo, ".03", true);
  posUnAsgn_ = Value(*getPosInfo, ".04", true);
  posRole_ = Value(*getPosInfo, ".05", true);
  if (posRole_.isEmpty()) posRole_ = QStringLiteral("0");
  posChanges_.clear();
  RunPositionInfo(false, posAsgn_, posUnAsgn_, posRole_, posName_);
}

bool TfrmTeamAssign::PositionMayTakePrimaryCare(const QString& position, const QString& date) {
  const QStringList answer = core::CallWithList(QStringLiteral("SC CHECK FOR PC POS"),
                                                {{QStringLiteral("DFN"), rec_.PatientIEN},
                                                 {QStringLiteral("POSITION"), position.left(20)},
                                                 {QStringLiteral("DATE"), date}});
  return Piece(answer.value(0), 1) == QLatin1String("1");
}

void TfrmTeamAssign::RunPositionInfo(bool isNew, const QString& assigned, const QString& unassigned,
                                     const QString& role, const QString& positionName) {
  const QDate teamDate = asgnDt_.isEmpty() ? QDate() : core::FMDateToDate(asgnDt_);
  TfrmPosInfo info(teamDate, this);
  info.txtPosAsgnDT->setDate(core::FMDateToDate(assigned));
  info.txtPosUnAsgnDT->setDate(unassigned.isEmpty() ? QDate() : core::FMDateToDate(unassigned));
  const bool stored = role == QLatin1String("1");
  if (chkPrimaryCare->isChecked()) {
    const bool may = PositionMayTakePrimaryCare(posPosition_, assigned);
    info.CHKPCASGN->setEnabled(may);
    info.CHKPCASGN->setChecked(isNew ? may : stored);
  } else {
    info.CHKPCASGN->setEnabled(false);
    info.CHKPCASGN->setChecked(isNew ? false : stored);
  }
  if (ui::Exec(info) != QDialog::Accepted) return;
  posMode_ = isNew ? PositionMode::New : PositionMode::Existing;
  bool changed = false;
  auto enable = [&] {
    cmdPSave->setEnabled(true);
    cmdPCancel->setEnabled(true);
    changed = true;
  };
  const QString newAsgn = core::DateToFM(info.txtPosAsgnDT->date());
  if (newAsgn.compare(posAsgn_, Qt::CaseInsensitive) != 0) {
    posAsgn_ = newAsgn;
    posChanges_[QStringLiteral(".03")] = newAsgn;
    enable();
  }
  if (info.txtPosUnAsgnDT->date().isValid()) {
    const QString newUnAsgn = core::DateToFM(info.txtPosUnAsgnDT->date());
    if (newUnAsgn.compare(posUnAsgn_, Qt::CaseInsensitive) != 0) {
      posUnAsgn_ = newUnAsgn;
      posChanges_[QStringLiteral(".04")] = newUnAsgn;
      enable();
    }
  }
  const QString newRole = info.CHKPCASGN->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (isNew || newRole != role) {
    posChanges_[QStringLiteral(".05")] = newRole;
    enable();
  }
  posRole_ = newRole;
  if (changed) {
    QString text = positionName + QStringLiteral("  ") + core::FMDateToText(posAsgn_);
    if (!posUnAsgn_.isEmpty()) text += QStringLiteral("  ") + core::FMDateToText(posUnAsgn_);
    lblAdd->setText(text);
    pnlAdd->show();
  }
}

bool TfrmTeamAssign::SavePosition() {
  if (posMode_ == PositionMode::None) return true;
  const broker::BusyCursor cursor;
  QMap<QString, QString> fields = posChanges_;
  const bool isNew = posMode_ == PositionMode::New;
  if (isNew) {
    fields[QStringLiteral(".02")] = posPosition_;
    fields[QStringLiteral(".01")] = rec_.TeamAssignIEN;
    fields[QStringLiteral(".07")] = Now();
    fields[QStringLiteral(".06")] = UserIEN();
  } else {
    Mail("BP", posIEN_);
    fields[QStringLiteral(".09")] = Now();
    fields[QStringLiteral(".08")] = UserIEN();
  }
  const QString iens = isNew ? QStringLiteral("+1,") : posIEN_ + QLatin1Char(',');
  bool filed = File(*flrPosAsgn, QStringLiteral("404.43"), iens, fields);
  const QString entry =
      isNew ? (filed ? flrPosAsgn->NewIEN(QStringLiteral("+1,")).left(20) : QString()) : posIEN_;
  if (filed && entry.isEmpty()) filed = false;
  if (!filed) {
    core::StatusMessage(QStringLiteral("Position information was not saved"), true);
  } else {
    core::StatusMessage(QStringLiteral("Position information saved"), false);
    Mail("AP", entry);
    if (isNew && !clinicIEN_.isEmpty()) OfferEnrollment(posAsgn_);
  }
  FinishPositionEdit();
  LoadPositions();
  RefreshOwner();
  return filed;
}

void TfrmTeamAssign::OfferEnrollment(const QString& assignedDate) {
  TFMFindOne finder;
  finder.setRPCBroker(&main_.Broker());
  finder.FileNumber = QStringLiteral("2.001");
  finder.SetIENS(QLatin1Char(',') + rec_.PatientIEN + QLatin1Char(','));
  finder.Value = clinicIEN_;
  finder.Screen = QStringLiteral("I $P(^(0),U,2)=\"\"");
  if (finder.FindIEN() != QLatin1String("0")) return;
  if (ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("The ") + clinicName_ +
                         QStringLiteral(" clinic is associated  \rwith this position.  Do you "
                                        "want to enroll  \rthis patient into ") +
                         clinicName_ + QStringLiteral(" now?"),
                     ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
    return;
  const bool outpatient =
      ui::MessageDlg(ui::MsgKind::Confirmation, QStringLiteral("Is this an Outpatient enrollment?"),
                     ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
  const QStringList answer = core::CallWithList(
      QStringLiteral("SC PAT ENROLL CLN"),
      {{QStringLiteral("DFN"), rec_.PatientIEN},
       {QStringLiteral("CLINIC"), clinicIEN_},
       {QStringLiteral("DATE"), assignedDate},
       {QStringLiteral("ADD1"), outpatient ? QStringLiteral("O") : QStringLiteral("A")}});
  if (Piece(answer.value(0), 2) == QLatin1String("1"))
    core::StatusMessage(QStringLiteral("Patient enrolled"), false);
  else
    ui::MessageDlg(ui::MsgKind::Information,
                   WithReason(QStringLiteral("Unable to enroll patient"), answer), ui::Button::Ok);
}

void TfrmTeamAssign::FinishPositionEdit() {
  lblAdd->clear();
  pnlAdd->hide();
  clinicName_.clear();
  clinicIEN_.clear();
  cmdPSave->setEnabled(false);
  cmdPCancel->setEnabled(false);
  cmdPAssign->setEnabled(true);
  flrPosAsgn->Clear();
  posChanges_.clear();
  posMode_ = PositionMode::None;
}

void TfrmTeamAssign::CancelPosition() {
  FinishPositionEdit();
}

void TfrmTeamAssign::DeletePosition() {
  const int row = lstPositions->currentRow();
  if (!deleteRight_ || row < 0 || row >= rawPositions_.size()) return;
  if (ui::MessageDlg(
          ui::MsgKind::Confirmation,
          QStringLiteral("Selecting YES will delete this entry.\rDo you wish to continue?"),
          ui::Button::Yes | ui::Button::Cancel) != ui::Button::Yes)
    return;
  if (core::DeleteEntry(main_.Broker(), QStringLiteral("^SCPT(404.43,"),
                        Piece(rawPositions_[row], 2).left(20))) {
    core::StatusMessage(QStringLiteral("Positions assignment deleted"), false);
    LoadPositions();
  } else {
    core::StatusMessage(QStringLiteral("Position was not deleted"), true);
  }
}

void TfrmTeamAssign::Mail(const char* code, const QString& entry) {
  TRPCBroker& broker = main_.Broker();
  broker.Param().Clear();
  broker.Param()[0].setValue(QString::fromLatin1(code) + QLatin1Char('^') +
                             entry.section(QLatin1Char(','), 0, 0).left(20));
  broker.Param()[0].setKind(TParamType::literal);
  broker.setRemoteProcedure(QStringLiteral("SC PAT ASGN MAILMAN"));
  broker.Call();
}

void TfrmTeamAssign::RefreshOwner() {
  if (rec_.Owner) rec_.Owner->RefreshTeams();
}

bool TfrmTeamAssign::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == txtAssignDt) {
      QWidget* next = QApplication::focusWidget();
      if (next != cmdCancel && next != tabInfo->tabBar()) LeaveDate(txtAssignDt);
    } else if (watched == txtDischargeDt) {
      if (QApplication::focusWidget() != cmdCancel) LeaveDate(txtDischargeDt);
    }
  }
  if (watched == chkRestrict && event->type() == QEvent::FocusIn)
    restrictOnEntry_ = chkRestrict->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (watched == lstPositions && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    EditPosition();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

QString TfrmTeamAssign::UnsavedChanges() const {
  QStringList unsaved;
  if (cmdSave->isEnabled()) unsaved << QStringLiteral("the team assignment");
  if (cmdPSave->isEnabled()) unsaved << QStringLiteral("the position assignment");
  return unsaved.join(QStringLiteral(" and "));
}

void TfrmTeamAssign::closeEvent(QCloseEvent* event) {
  if (!core::SessionLost() && (cmdSave->isEnabled() || cmdPSave->isEnabled())) {
    const ui::Button answer = ui::MessageDlg(
        ui::MsgKind::Confirmation,
        QStringLiteral("You have not saved your current changes!\rDo you want to save them now?"),
        ui::Button::Yes | ui::Button::No | ui::Button::Abort);
    if (answer == ui::Button::Abort) {
      event->ignore();
      return;
    }
    if (answer == ui::Button::Yes) {
      // The window closes only when what was asked to be kept was filed.
      const bool teamSaved = teamChanges_.isEmpty() || SaveTeam();
      const bool positionSaved = !teamSaved || posMode_ == PositionMode::None || SavePosition();
      if (!teamSaved || !positionSaved) {
        event->ignore();
        return;
      }
    }
  }
  closing_ = true;
  if (rec_.Owner) rec_.Owner->EditorClosed();
  QWidget::closeEvent(event);
}

}  // namespace zepa::patient
