// The controls of the position window, built in code: the header, the position list with its
// show choice, the four pages of the notebook and the command buttons. Every control carries its
// object name so tests and help find it.
#pragma once

#include <array>

class QCalendarWidget;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class TFMCheckBox;
class TFMComboBox;
class TFMComboBoxLookUp;
class TFMEdit;
class TFMLabel;
class TFMMemo;
class TFMRadioGroup;

namespace zepa::core {
class DateEntryField;
}
namespace zepa::ui {
class RadioGroup;
}

namespace zepa::setup {

struct PositionForm {
  // Builds the controls into `window`, which gets a vertical layout.
  void setupUi(QWidget* window);

  QWidget* hdrStats;
  std::array<QLabel*, 6> hdrSections;
  QLabel* lblPositions;
  QListWidget* lstPositions;
  ui::RadioGroup* optShow;
  QTabWidget* tabPositions;
  QWidget *tabGeneral, *tabSettings, *tabMessages, *tabHistory;
  // General
  TFMEdit *txtPosition, *txtBeeper;
  TFMComboBox* cboRole;
  TFMMemo* txtDescription;
  TFMLabel *lblEffectiveDate, *lblInactivated, *FMlblPreceptor, *FMlblFutureAsgn, *FMlblPrecepts;
  // Settings
  TFMCheckBox *chkPractioner, *chkPreceptor;
  TFMEdit* txtAllowed;
  TFMLabel* lblActualDisplay;
  TFMComboBoxLookUp *cboClinic, *cboUserClass;
  // Messages
  TFMRadioGroup *grpDeathMsg, *grpPatientMsg, *grpConsultMsg, *grpTeamMsg;
  TFMCheckBox *chkPreceptorDeath, *chkPreceptorInpatient, *chkPreceptorConsult, *chkPreceptorTeam;
  // History
  QListWidget* lstStatus;
  core::DateEntryField* txtStatusDate;
  TFMLabel* txtHistoryDate;
  TFMComboBox *cboStatus, *cboReasons;
  QPushButton *cmdStatusAdd, *cmdStatusOk, *cmdStatusCancel, *cmdStatusDelete;
  QCalendarWidget* calStatus;
  // Commands
  QPushButton *cmdNew, *cmdSave, *cmdUndo, *cmdStaff, *cmdPreceptor, *cmdClose, *cmdHelp;
};

}  // namespace zepa::setup
