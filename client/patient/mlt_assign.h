// TfrmMltAssign, "Multiple Patient Assignments": assigns many patients at once to one team, or
// to one position of a team. The candidates come from a source (a clinic's enrollments, a stop
// code, a clinic's appointments, another team, primary-care patients without a team, another
// position), built on the server and read 200 at a time. The picked patients are sent back as a
// selection job and filed by one call; "Select All" files every candidate of the source on the
// server without reading a block.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "client/mainwin/main/assignment_data.h"
#include "client/patient/bulk_lists.h"
#include "client/session/list_calls.h"

class TFMGets;
class TFMLister;
class TFMLookUp;

namespace Ui {
class TfrmMltAssign;
}

namespace zepa::mainwin {
class TPatientBlocks;
class TfrmMain;
}  // namespace zepa::mainwin

namespace zepa::patient {

class TfrmMltAssign : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTeamHelpContext = 70100;
  static constexpr int kPositionHelpContext = 70110;
  enum Mode { TeamMode = 0, PositionMode = 2 };
  // The "Select Patients by" choices, in their order.
  enum Source {
    ClinicEnrollment,
    StopCode,
    Appointments,
    TeamEnrollment,
    NoPCTeam,
    PositionEnrollment
  };

  explicit TfrmMltAssign(QWidget* parent = nullptr);
  ~TfrmMltAssign() override;

  // The target and the mode, handed over before the start routine runs.
  void SetTarget(const mainwin::TAssignmentData& target, Mode mode);
  // "Primary Care Assignment?": enabled by the target, checked when enabled and wanted.
  void SetPrimaryCare(bool enabled, bool checked);
  // The topic of the help button and F1.
  void SetHelpContext(int context);
  // The start routines of the two modes. False when the window closed itself at once (a team
  // mode without a team).
  bool TeamStart();
  bool PositionStart();
  // What closing now would lose, for the user told that the session was lost; "" when
  // nothing.
  Q_INVOKABLE QString UnsavedChanges() const;

  const mainwin::TAssignmentData& Target() const { return target_; }
  Mode CurrentMode() const { return mode_; }
  // The range "&Get List" or "Select All" last asked for, in server form; empty when none.
  const QString& BeginDate() const { return begin_; }
  const QString& EndDate() const { return end_; }
  // The lister behind `cboSource` for the chosen source; nullptr for "PC Assignment with no
  // team".
  TFMLister* SourceLister() const;

  // What "Sa&ve" and "Select All" send in "TYPE" and "RESTRICT".
  QString TypeValue() const;
  QString RestrictValue() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Start();
  void SelectByClicked(int index);
  void SourcePicked();
  void UpdateEntryButtons();
  void SourceLeft(QWidget* next);
  void GetListClicked();
  void GetNoTeamList();
  void NextBlockClicked();
  void SaveClicked();
  void SelectAllClicked();
  void CancelClicked();
  void ListsMoved(TBulkMove move);
  void EmptyLists();
  void SetSaveEnabled(bool enabled);
  // Asks for the range of "Stop Code" and "Appointments"; false when it was cancelled.
  bool AskDateRange();
  // The single effective date of the no-team list, in server form; nothing when cancelled.
  std::optional<QString> AskEffectiveDate();
  // The capacity question for `adding` more patients; true to go on.
  bool CapacityAllows(int adding);
  // Runs `call` with the wait window showing `waitText`, the window's controls locked.
  QStringList WhileWaiting(const QString& waitText, const std::function<QStringList()>& call);
  // The subscripts the target adds to a build.
  session::Subscripts TargetSubscripts() const;
  QString SourceEntry() const;
  Source CurrentSource() const;

  std::unique_ptr<Ui::TfrmMltAssign> ui;
  mainwin::TAssignmentData target_;
  Mode mode_ = TeamMode;
  int helpContext_ = kTeamHelpContext;
  QString begin_, end_;
  TFMLister *ltrClinics, *ltrStopCodes, *ltrTeams, *ltrPositions;
  TFMLookUp* FMLookUp2;
  TFMGets *getTeamInfo, *getPosAsgnInfo;
  std::unique_ptr<mainwin::TPatientBlocks> blocks_;
  TBulkLists* lists_;
  bool busy_ = false;    // a filing call is running
  QString listedEntry_;  // the source entry whose candidates the lists hold
  QMetaObject::Connection focusWatch_;
};

}  // namespace zepa::patient
