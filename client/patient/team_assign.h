// TfrmTeamAssign, "Team - Position Assignments": one patient's assignment to one team (its
// dates, primary-care and consult choices) and the patient's position assignments within it.
// It keeps the primary-care rules, discharges the positions with the team assignment, tells the
// server before and after every change (its mail notices), and offers to enroll the patient in
// the clinic of a newly assigned position. The overview that opened it waits until it closes.
#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "client/patient/team_asgn_record.h"
#include "client/patient/team_filing.h"

class TFMFiler;
class TFMGets;
class TFMLister;
class TFMLookUp;

namespace Ui {
class TfrmTeamAssign;
}
namespace zepa::mainwin {
class DateEntryField;
class TfrmMain;
}  // namespace zepa::mainwin

namespace zepa::patient {

class TfrmTeamAssign : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 70410;
  enum class PositionMode { None, New, Existing };

  TfrmTeamAssign(mainwin::TfrmMain& main, const TTeamAsgnRecord& record,
                 const QString& currentPrimaryCareTeam, QWidget* parent = nullptr);
  ~TfrmTeamAssign() override;

  void InitializeAssignment();
  // What closing now would lose, for the user told that the session was lost; "" when
  // nothing.
  Q_INVOKABLE QString UnsavedChanges() const;

  // What the window edits.
  const TTeamAsgnRecord& Record() const { return rec_; }
  bool IsNewRecord() const { return newRecord_; }
  PositionMode Mode() const { return posMode_; }
  // The fields of the team assignment waiting to be filed.
  const QMap<QString, QString>& PendingTeamChanges() const { return teamChanges_; }
  // The raw "SCMC POSITION ASSIGN LIST" lines behind the position list.
  const QStringList& PositionLines() const { return rawPositions_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Saves; true when everything asked was filed (or nothing was pending).
  bool SaveTeam();
  bool SavePosition();
  void NewPosition();
  void EditPosition();

  void BuildWindow();
  void ConnectMenus();
  // The menu items follow the page shown, the selection and the buttons.
  void UpdateMenus();
  void ConnectTeamPage();
  void ConnectPositionsPage();
  void PrepareNew();
  void LoadAssignment();
  void LoadPositions();
  void LeaveDate(mainwin::DateEntryField* field);
  void EnableTeamButtons(bool on);
  // What the user entered and what was read, for the filing rules.
  TTeamFilingRecord FilingRecord() const;
  // Shows what the filing came to and sets the controls by it; true when it was saved.
  bool ShowFilingOutcome(const TTeamFilingOutcome& outcome);
  // Shows the active positions a discharge would end; true when the user goes on.
  bool ReviewActivePositions(const QStringList& active);
  void CancelTeam();
  void CancelPosition();
  void DeletePosition();
  void PrimaryCareClicked();
  void RestrictClicked();
  // The position information exchange; `previousRole` is the stored role.
  void RunPositionInfo(bool isNew, const QString& assigned, const QString& unassigned,
                       const QString& role, const QString& positionName);
  bool PositionMayTakePrimaryCare(const QString& position, const QString& date);
  void Mail(const char* code, const QString& entry);
  void OfferEnrollment(const QString& assignedDate);
  void FinishPositionEdit();
  void RefreshOwner();
  QString UserIEN() const;
  QString& StoredDate(mainwin::DateEntryField* field);

  mainwin::TfrmMain& main_;
  std::unique_ptr<Ui::TfrmTeamAssign> ui_;
  // The readers, filers and lookup by which the window talks to the server.
  TFMGets *getTeamAsgn, *getTeamInfo, *getPosInfo, *getPosAsgnInfo, *getPosClinic;
  TFMFiler *flrTeam, *flrPosAsgn;
  TFMLister* ltrPositions;
  TFMLookUp* PositionsLookup;
  TTeamAsgnRecord rec_;
  QString currentPCTeam_;
  bool newRecord_ = false;
  bool deleteRight_ = false;
  bool closing_ = false;
  PositionMode posMode_ = PositionMode::None;
  // The team assignment's stored values, and what is queued to be filed.
  QString asgnDt_, disDt_, pcValue_, restrictValue_, restrictOnEntry_;
  QMap<QString, QString> teamChanges_;
  // The position assignment being edited: its record ("+1" for a new one), its position and
  // stored values, and what is queued.
  QString posIEN_, posPosition_, posName_, posAsgn_, posUnAsgn_, posRole_;
  QMap<QString, QString> posChanges_;
  QString clinicName_, clinicIEN_;
  QStringList rawPositions_;
};

}  // namespace zepa::patient
