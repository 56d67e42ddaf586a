/*
 * Builds the position window's widget tree in one pass and keeps the pointers in PositionForm's
 * members. Small helpers create each control with its parent and object name; setupUi then stacks
 * the header, a row with the list beside the tabs, and the command buttons in one vertical layout.
 * It connects no signals and loads no data. The members have no initial values, so setupUi must
 * run before other code touches them. Qt's parent-child tree owns the widgets, and the struct
 * deletes none.
 */
#include "client/setup/position_setup_form.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/core/dates/date_entry_field.h"
#include "client/datadict/gui/fm_check_box.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/datadict/gui/fm_memo.h"
#include "client/datadict/gui/fm_radio_group.h"

namespace zepa::setup {

namespace {

// A minimum in pixels, not a fixed height: the list also has a stretch factor, so it grows with
// the window.
constexpr int kListHeight = 77;

// Works for a widget type that can be constructed from a parent pointer alone. The parent owns the
// result, so callers must not delete it. The name is read as Latin-1 text.
template <class T>
T* Make(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

// Auto-default is switched off because push buttons in a QDialog have it on, and Enter pressed in
// an edit field could then click one of them, for example a delete or close button.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* b = Make<QPushButton>(parent, name);
  b->setText(text);
  b->setAutoDefault(false);
  return b;
}

TFMCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
  auto* c = Make<TFMCheckBox>(parent, name);
  c->setText(text);
  return c;
}

// The captions and the internal codes are matched by position: index 1 shows POSITION and stands
// for P. Reordering or extending one list without the other would pair a choice with the wrong
// code.
TFMRadioGroup* Notifications(QWidget* parent, const char* name, const QString& title) {
  auto* g = Make<TFMRadioGroup>(parent, name);
  g->setTitle(title);
  g->setItems({QStringLiteral("TEAM"), QStringLiteral("POSITION"), QStringLiteral("DO NOT SEND")});
  g->SetFMInternalCodes({QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("N")});
  return g;
}

}  // namespace

// Call it once, on a window that has no layout yet. A second run would overwrite the member
// pointers while the first set of controls stayed alive under the window.
void PositionForm::setupUi(QWidget* window) {
  window->setObjectName(QStringLiteral("TfrmAssigned"));
  window->setWindowTitle(QStringLiteral("Primary Care Team Position Setup"));
  auto* main = new QVBoxLayout(window);

  hdrStats = Make<QFrame>(window, "hdrStats");
  // The member is declared as a plain QWidget, which has no frame shape. The cast holds because
  // the line above creates a QFrame; change both together.
  static_cast<QFrame*>(hdrStats)->setFrameShape(QFrame::StyledPanel);
  auto* header = new QHBoxLayout(hdrStats);
  header->setContentsMargins(4, 2, 4, 2);
  const char* names[] = {"hdrSection1", "hdrSection2", "hdrSection3",
                         "hdrSection4", "hdrSection5", "hdrSection6"};
  // Captions and values alternate: even indexes hold the fixed captions set below, odd ones hold
  // bold values. Index 0 is the team caption and index 1 its value, which starts empty.
  for (int i = 0; i < 6; ++i) {
    hdrSections[i] = Make<QLabel>(hdrStats, names[i]);
    if (i % 2 == 1) {
      QFont bold = hdrSections[i]->font();
      bold.setBold(true);
      hdrSections[i]->setFont(bold);
    }
    header->addWidget(hdrSections[i]);
  }
  header->addStretch();
  hdrSections[0]->setText(QStringLiteral(" Team: "));
  hdrSections[2]->setText(QStringLiteral("  Position: "));
  hdrSections[4]->setText(QStringLiteral("  Staff: "));
  main->addWidget(hdrStats);

  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  lblPositions = Make<QLabel>(window, "lblPositions");
  lblPositions->setText(QStringLiteral("Active Team Positions"));
  lstPositions = Make<QListWidget>(window, "lstPositions");
  // Because the list sorts itself, an item's row need not match the order of insertion. Find a
  // position's row again after each rebuild instead of remembering it.
  lstPositions->setSortingEnabled(true);
  lstPositions->setMinimumHeight(kListHeight);
  optShow = Make<ui::RadioGroup>(window, "optShow");
  optShow->setTitle(QStringLiteral("Positions to Show"));
  optShow->setItems({QStringLiteral("Currently Active"), QStringLiteral("All Positions")});
  // Index 0 lists the active positions and index 1 all of them. cmdStatusOkClick relies on these
  // numbers, so the order of the two captions matters.
  optShow->setItemIndex(0);
  left->addWidget(lblPositions);
  left->addWidget(lstPositions, 1);
  left->addWidget(optShow);
  top->addLayout(left, 2);

  tabPositions = Make<QTabWidget>(window, "tabPositions");
  // The tabs get stretch 5 against 2 for the left column, so of 700 pixels to share about 200 go
  // to the list and 500 to the tabs, as far as size limits allow.
  top->addWidget(tabPositions, 5);
  main->addLayout(top, 1);

  // General
  tabGeneral = Make<QWidget>(tabPositions, "tabGeneral");
  auto* general = new QFormLayout(tabGeneral);
  txtPosition = Make<TFMEdit>(tabGeneral, "txtPosition");
  txtPosition->setMaxLength(30);
  general->addRow(QStringLiteral("Position:"), txtPosition);
  cboRole = Make<TFMComboBox>(tabGeneral, "cboRole");
  general->addRow(QStringLiteral("Standard Role:"), cboRole);
  txtDescription = Make<TFMMemo>(tabGeneral, "txtDescription");
  txtDescription->setMaximumHeight(70);
  general->addRow(QStringLiteral("Description:"), txtDescription);
  txtBeeper = Make<TFMEdit>(tabGeneral, "txtBeeper");
  general->addRow(QStringLiteral("Beeper:"), txtBeeper);
  auto* current = Make<QGroupBox>(tabGeneral, "grpCurrent");
  current->setTitle(QStringLiteral("Current:"));
  auto* currentRows = new QFormLayout(current);
  lblEffectiveDate = Make<TFMLabel>(current, "lblEffectiveDate");
  lblInactivated = Make<TFMLabel>(current, "lblInactivated");
  FMlblPreceptor = Make<TFMLabel>(current, "FMlblPreceptor");
  currentRows->addRow(QStringLiteral("Activated:"), lblEffectiveDate);
  currentRows->addRow(QStringLiteral("Inactivated:"), lblInactivated);
  currentRows->addRow(QStringLiteral("Preceptor:"), FMlblPreceptor);
  general->addRow(current);
  // These two labels are put in no layout. They must be hidden explicitly, or they would be drawn
  // over the page's top left corner when it is shown.
  FMlblFutureAsgn = Make<TFMLabel>(tabGeneral, "FMlblFutureAsgn");
  FMlblPrecepts = Make<TFMLabel>(tabGeneral, "FMlblPrecepts");
  FMlblFutureAsgn->setVisible(false);
  FMlblPrecepts->setVisible(false);
  tabPositions->addTab(tabGeneral, QStringLiteral("General"));

  // Settings
  tabSettings = Make<QWidget>(tabPositions, "tabSettings");
  auto* settings = new QFormLayout(tabSettings);
  chkPractioner = Check(tabSettings, "chkPractioner", QStringLiteral("Can Provide Primary Care"));
  chkPreceptor = Check(tabSettings, "chkPreceptor", QStringLiteral("Can Act as a Preceptor"));
  settings->addRow(chkPractioner);
  settings->addRow(chkPreceptor);
  auto* patients = Make<QGroupBox>(tabSettings, "grpPatients");
  patients->setTitle(QStringLiteral("Patients for Position:"));
  auto* patientRows = new QFormLayout(patients);
  txtAllowed = Make<TFMEdit>(patients, "txtAllowed");
  lblActualDisplay = Make<TFMLabel>(patients, "lblActualDisplay");
  patientRows->addRow(QStringLiteral("Allowed:"), txtAllowed);
  patientRows->addRow(QStringLiteral("Actual:"), lblActualDisplay);
  settings->addRow(patients);
  cboClinic = Make<TFMComboBoxLookUp>(tabSettings, "cboClinic");
  // An editable combo box accepts typed text, so its text can differ from every item in the list.
  cboClinic->setEditable(true);
  settings->addRow(QStringLiteral("Associated Clinic:"), cboClinic);
  cboUserClass = Make<TFMComboBoxLookUp>(tabSettings, "cboUserClass");
  cboUserClass->setEditable(true);
  settings->addRow(QStringLiteral("User Class:"), cboUserClass);
  tabPositions->addTab(tabSettings, QStringLiteral("Settings"));

  // Messages
  tabMessages = Make<QWidget>(tabPositions, "tabMessages");
  auto* messages = new QGridLayout(tabMessages);
  grpDeathMsg = Notifications(tabMessages, "grpDeathMsg", QStringLiteral("Death Notifications"));
  grpPatientMsg =
      Notifications(tabMessages, "grpPatientMsg", QStringLiteral("Inpatient Notifications"));
  grpConsultMsg =
      Notifications(tabMessages, "grpConsultMsg", QStringLiteral("Consult Notifications"));
  grpTeamMsg = Notifications(tabMessages, "grpTeamMsg", QStringLiteral("Team Notifications"));
  const QString preceptor = QStringLiteral("PRECEPTOR");
  chkPreceptorDeath = Check(tabMessages, "chkPreceptorDeath", preceptor);
  chkPreceptorInpatient = Check(tabMessages, "chkPreceptorInpatient", preceptor);
  chkPreceptorConsult = Check(tabMessages, "chkPreceptorConsult", preceptor);
  chkPreceptorTeam = Check(tabMessages, "chkPreceptorTeam", preceptor);
  // The order carries meaning: the four groups come first, then their preceptor check boxes in the
  // same sequence, so that a group's partner sits four places later.
  const std::array<QWidget*, 8> cells = {
      grpDeathMsg,       grpPatientMsg,         grpConsultMsg,       grpTeamMsg,
      chkPreceptorDeath, chkPreceptorInpatient, chkPreceptorConsult, chkPreceptorTeam};
  // Fills a grid of two by two. For i = 2 the consult group and its check box, cells 2 and 6, land
  // in row 1, column 0.
  for (int i = 0; i < 4; ++i) {
    auto* cell = new QVBoxLayout;
    cell->addWidget(cells[i]);
    cell->addWidget(cells[i + 4]);
    messages->addLayout(cell, i / 2, i % 2);
  }
  tabPositions->addTab(tabMessages, QStringLiteral("Messages"));

  // History
  tabHistory = Make<QWidget>(tabPositions, "tabHistory");
  auto* history = new QHBoxLayout(tabHistory);
  lstStatus = Make<QListWidget>(tabHistory, "lstStatus");
  history->addWidget(lstStatus, 1);
  auto* entry = new QVBoxLayout;
  auto* entryRows = new QFormLayout;
  txtStatusDate = Make<core::DateEntryField>(tabHistory, "txtStatusDate");
  entryRows->addRow(QStringLiteral("Date:"), txtStatusDate);
  // Never shown or laid out: it carries the date's internal value, which cmdStatusOkClick reads
  // when it files the entry.
  txtHistoryDate = Make<TFMLabel>(tabHistory, "txtHistoryDate");
  txtHistoryDate->setVisible(false);
  cboStatus = Make<TFMComboBox>(tabHistory, "cboStatus");
  entryRows->addRow(QStringLiteral("Status:"), cboStatus);
  cboReasons = Make<TFMComboBox>(tabHistory, "cboReasons");
  entryRows->addRow(QStringLiteral("Reason:"), cboReasons);
  entry->addLayout(entryRows);
  calStatus = Make<QCalendarWidget>(tabHistory, "calStatus");
  entry->addWidget(calStatus);
  auto* historyButtons = new QHBoxLayout;
  cmdStatusAdd = Button(tabHistory, "cmdStatusAdd", QStringLiteral("&Add"));
  cmdStatusOk = Button(tabHistory, "cmdStatusOk", QStringLiteral("&Ok"));
  cmdStatusCancel = Button(tabHistory, "cmdStatusCancel", QStringLiteral("&Cancel"));
  cmdStatusDelete = Button(tabHistory, "cmdStatusDelete", QStringLiteral("&Delete"));
  // The explicit hide survives the window being shown, and a hidden button takes no room in the
  // row until something makes it visible.
  cmdStatusDelete->setVisible(false);
  for (QPushButton* b : {cmdStatusAdd, cmdStatusOk, cmdStatusCancel, cmdStatusDelete})
    historyButtons->addWidget(b);
  entry->addLayout(historyButtons);
  entry->addStretch();
  history->addLayout(entry, 1);
  tabPositions->addTab(tabHistory, QStringLiteral("History"));

  auto* buttons = new QHBoxLayout;
  cmdNew = Button(window, "cmdNew", QStringLiteral("New"));
  cmdSave = Button(window, "cmdSave", QStringLiteral("Sa&ve"));
  cmdUndo = Button(window, "cmdUndo", QStringLiteral("&Undo"));
  cmdStaff = Button(window, "cmdStaff", QStringLiteral("Staff"));
  cmdPreceptor = Button(window, "cmdPreceptor", QStringLiteral("&Preceptor"));
  cmdClose = Button(window, "cmdClose", QStringLiteral("&Close"));
  cmdHelp = Button(window, "cmdHelp", QStringLiteral("&Help"));
  // The order in this list is the order from left to right. The stretch after it pushes Close and
  // Help to the right edge.
  for (QPushButton* b : {cmdNew, cmdSave, cmdUndo, cmdStaff, cmdPreceptor}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(cmdClose);
  buttons->addWidget(cmdHelp);
  main->addLayout(buttons);
}

}  // namespace zepa::setup
