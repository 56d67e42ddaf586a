// The staff assignment windows, "Staff Assignment Add/Edit": the dated history of one position's
// staff members (file 404.52), or of its preceptor links (file 404.53, "Preceptor Assignment
// Add/Edit"), with Assign, Inactivate, Save, Cancel and Delete.
//
// TfrmStaff is opened by the position window, in staff or preceptor mode; TfrmStaff1 by the
// main window's "&Assign Staff", in staff mode only. One class serves both; the kind decides
// where they differ. The controls are in staff_assignment.ui; the window's rules are split
// between staff_assignment.cpp (form set-up, list, menus, closing) and staff_assignment_edit.cpp
// (assigning, dates, FTEE, saving, deleting).
#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "client/setup/profile.h"

class QAction;
class QCalendarWidget;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TFMComboBox;
class TFMEdit;
class TFMFiler;
class TFMGets;
class TFMLabel;
class TFMLister;
class TRPCBroker;

namespace Ui {
class TfrmStaff;
}

namespace zepa::mainwin {
class DateEntryField;
class TfrmMain;
}  // namespace zepa::mainwin

namespace zepa::setup {

enum class StaffWindowKind {
  FromPosition,  // TfrmStaff
  FromMain,      // TfrmStaff1
};

// Creates and shows the staff window of that kind for the profile; false when it could not be
// created (the error is shown).
bool OpenStaffAssignment(mainwin::TfrmMain& main, const TProfile& profile, StaffWindowKind kind);

class TfrmStaff : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 492;
  static constexpr int kHelpStaff = 41600, kHelpPreceptor = 41150;

  TfrmStaff(mainwin::TfrmMain& main, const TProfile& profile, StaffWindowKind kind,
            QWidget* parent = nullptr);
  ~TfrmStaff() override;

  bool PreceptorMode() const { return Profile.StaffMode == 1; }
  StaffWindowKind Kind() const { return kind_; }

  void LoadList();
  void UpdateAssignButton();
  // The date Assign and Inactivate propose, written into the date field.
  QDate DefaultAssignmentDate();
  bool CheckAssignmentDate();

  TProfile Profile;
  bool IsNewAssignment = false;
  int SelectedAssignmentIndex = -1;
  QString LastFiledIEN;
  bool MayDelete = false;
  QStringList AssignLines;

  TFMGets* GetStaff;
  TFMFiler* flrStaff;
  TFMLister *ltrAssign, *ltrStaffReason;

  // The controls of the form, by their names.
  QLabel* hdrStaff;
  QListWidget* lstAssignments;
  TFMLabel *lblStaffEntry, *txtStaffDate;
  mainwin::DateEntryField* txtStaffDT;
  TFMComboBox *cboStaffStatus, *cboStaffReason;
  QLabel* lblFTEE;
  TFMEdit* FMEdit1;
  QCalendarWidget* calStaff;
  QPushButton *cmdAssign, *cmdStaffOk, *cmdStaffCancel, *cmdDelete, *cmdClose, *cmdHelp;
  QMenu *mnuFile, *mnuEdit, *popStaff;
  QAction *Exit1, *AssignMember1, *InactivateCurrentAssignment1, *DeleteAssignment1,
      *popAssignMember, *popInactivateCurrentMember;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // staff_assignment.cpp
  void SetUpForm();
  void CreateMenus();
  void ConfigureMode();
  void ClearEntry();
  void SetEditControlsEnabled(bool on);
  void OpenEntry(int index);
  QString LineStatus(const QString& line) const;
  QString LineName(const QString& line) const;
  bool ClosingChecks();
  void ToggleCalendar();
  QString AssignFile() const;

  // staff_assignment_edit.cpp
  void AssignClick();
  void Assign();
  void Inactivate();
  void SetReason(const QString& reasonName);
  void DateChanged();
  void DateLeft();
  void ReasonChosen();
  void UpdateSave();
  bool FTEEKey(const QKeyEvent& key) const;
  void FTEELeft();
  bool SaveClick();
  void CancelClick();
  void DeleteClick();
  void RefreshCaller();

  mainwin::TfrmMain& main_;
  TRPCBroker& broker_;
  StaffWindowKind kind_;
  std::unique_ptr<Ui::TfrmStaff> ui_;
  bool closing_ = false;
  bool shown_ = false;
};

// The staff window the main window's "&Assign Staff" opens.
class TfrmStaff1 : public TfrmStaff {
  Q_OBJECT
 public:
  TfrmStaff1(mainwin::TfrmMain& main, const TProfile& profile, QWidget* parent = nullptr)
      : TfrmStaff(main, profile, StaffWindowKind::FromMain, parent) {}
};

}  // namespace zepa::setup
