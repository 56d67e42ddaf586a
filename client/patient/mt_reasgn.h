// TfrmMTReAsgn, "Multiple Patient Team Reassignment" / "Multiple Patient Position
// Reassignment": moves many patients at once from one team (or position) to another. The user
// picks the From team (and position), the server builds the list of its patients, the user
// moves the wanted ones into "New Assignments", picks the To team (and position) and saves: the
// picks go to the server as a selection job and one filing call reassigns them there in the
// background. The "&Options" page holds the assignment status and dates that choose the
// patients of a position, and the options of the new assignments. While the window is open the
// main window's "Multiple &Reassignments" item is disabled.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

#include "client/session/list_calls.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class TFMComboBox;
class TFMGets;
class TFMLister;

namespace Ui {
class TfrmMTReAsgn;
}
namespace zepa::mainwin {
class DateEntryField;
class TfrmMain;
class TPatientBlocks;
class TPatientListBox;
}  // namespace zepa::mainwin
namespace zepa::ui {
class RadioGroup;
}

namespace zepa::patient {

class TBulkLists;

class TfrmMTReAsgn : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTeamHelpContext = 70200;
  static constexpr int kPositionHelpContext = 70210;
  // The assignment statuses of the position lists, by index.
  enum AssignmentStatus { Assigned = 0, Discharged = 1, Both = 2 };

  TfrmMTReAsgn(mainwin::TfrmMain& main, bool positionMode, QWidget* parent = nullptr);
  ~TfrmMTReAsgn() override;

  // Fills the team combo boxes and, in position mode, applies the assignment status.
  void Start();
  // What closing now would lose, for the user told that the session was lost; "" when
  // nothing.
  Q_INVOKABLE QString UnsavedChanges() const;

  bool PositionMode() const { return positionMode_; }
  const QString& FromTeam() const { return fromTeam_; }
  const QString& ToTeam() const { return toTeam_; }
  const QString& FromPosition() const { return fromPosition_; }
  const QString& ToPosition() const { return toPosition_; }
  const QString& FromDate() const { return fromDate_; }
  const QString& ToDate() const { return toDate_; }
  // The two lists' moves, menus and printing.
  TBulkLists& Lists() const { return *lists_; }

  QTabWidget* pgcReassign;
  QWidget *tsReassign, *tsOptions;
  QLabel *lblPFrom, *lblPTo;
  TFMComboBox *fmCBTFrom, *fmCBTTo, *fmCBPFrom, *fmCBPTO;
  mainwin::TPatientListBox *SrcList, *DstList;
  QPushButton *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn;
  QPushButton *cmdMore, *cmdSave, *cmdCancel, *cmdClose, *cmdHelp;
  ui::RadioGroup* rgAsnStatus;
  QGroupBox* grpDates;
  mainwin::DateEntryField *txtFromDt, *txtToDt;
  QCheckBox *chkbxPCAssign, *chkbxRestrict;
  QGroupBox *grpEntries, *grpPrior;
  QLabel *lblCount, *lblProcessed, *lblPProcessed;
  TFMLister *ltrTeam, *ltrSRCPosition, *ltrDSTPosition;
  TFMGets *getTeamInfo, *getPosAsgnInfo;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The form's controls under their public names.
  void TakeControls();
  void ConnectControls();

  // Counters of the side panel.
  void ShowProcessed(const QString& processed);
  void ResetCounters();
  void UpdateSaveCancel();
  void UpdateOptionsCaption();
  void UpdateMoveButtons();

  void FromTeamPicked();
  void ToTeamPicked();
  void TeamTextChanged(TFMComboBox& team, TFMComboBox& position);
  void FromPositionPicked();
  void ToPositionPicked();
  void ApplyPositionPrimaryCare();
  // True (after the refusal box) when the two sides name the same team and position.
  bool SamePositions();
  void LoadPositions(TFMComboBox& position, TFMLister& lister, const QString& team);
  void BuildCandidateList();

  void ApplyAssignmentStatus();
  // Takes the date field's text as the From or To date; false (after saying so) when it is no
  // date the field may hold.
  bool AcceptDate(mainwin::DateEntryField& field);
  void PickDate(mainwin::DateEntryField& field);

  void Save();
  // The keys of the picked patients, or nothing when one may not be sent (it is reported).
  std::optional<QStringList> PickedKeys();
  bool CapacityAllows(int patients);
  // The filing call's answer: true when the server filed or queued the picks.
  bool TakeFilingAnswer(const QString& procedure, const QStringList& lines);
  // Asks the server how the oldest run still being filed in the background went; once it is
  // done, tells the user ("N of M filed", the skipped patients) and puts the filed count in
  // "Processed:" while it still shows that run's save.
  void CheckRuns();
  void ReturnPicksToSource();
  void CancelPicks();
  void EmptyLists();

  std::unique_ptr<Ui::TfrmMTReAsgn> ui_;
  mainwin::TfrmMain& main_;
  const bool positionMode_;
  std::unique_ptr<mainwin::TPatientBlocks> blocks_;
  TBulkLists* lists_ = nullptr;
  QString fromTeam_, toTeam_, fromPosition_, toPosition_;
  QString fromDate_, toDate_;
  QDate lowestToDate_;
  bool highlighted_ = false;
  // The background runs this window queued that are not done yet, with the counters' state
  // their save showed.
  struct QueuedRun {
    QString run, procedure;
    int counters;
  };
  QList<QueuedRun> runs_;
  int counters_ = 0;  // counts every change of "Processed:" by a save or a reset
  QTimer* runCheck_ = nullptr;
};

}  // namespace zepa::patient
