// TfrmAssigned, "Primary Care Team Position Setup": the child window in which the user defines the
// positions of one team (file 404.57) with their dated status history (file 404.59), and from
// which staff members and preceptors are assigned to a position.
//
// Its parts live in separate files: the form (position_setup.ui), construction, loading, menus
// and closing (position_setup.cpp), new positions, renaming, field rules, saving, undo,
// removal and the staff commands (position_setup_edit.cpp) and the History page
// (position_setup_history.cpp).
#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

#include "client/setup/profile.h"
#include "client/ui/window_keys.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class TFMComboBoxLookUp;
class TFMCheckBox;
class TFMEdit;
class TFMFiler;
class TFMGets;
class TFMLister;
class TFMLookUp;
class TFMValidator;
class TRPCBroker;

namespace Ui {
class TfrmAssigned;
}

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TStatusHistory;

class TfrmAssigned : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 625;
  static constexpr int kHelpGeneral = 41310, kHelpSettings = 41320, kHelpMessages = 41340,
                       kHelpHistory = 41330, kHelpWindow = 41300;

  explicit TfrmAssigned(mainwin::TfrmMain& main, QWidget* parent = nullptr);
  ~TfrmAssigned() override;

  // The start routine: the lists, then the positions of Profile.TeamIEN, or the team lookup
  // when no team was given.
  void Start();
  // Open Team and New Position (menu items, keys and the New button) are on exactly while the
  // history date field is off (and, for New, no new position is being made), so turning away
  // never drops an open entry. Runs whenever the date field is turned on or off.
  void UpdateNavigation();

  void LoadTeamPositions();
  void ListPositions();
  // Locks and reads the position of Profile.PositionIEN; false when it could not be locked.
  bool LoadPosition();
  void UnlockPosition();
  bool AcceptNewPositionName(const QString& name);
  void PrepareNewPosition(const QString& name);
  // True when the new name was taken (it is then queued).
  bool RenamePosition();
  void LoadPositionHistory();
  bool ReviewPositionAssignments(const QString& fmDate);
  void OpenStaffWindow(int mode);
  // Reads the current staff member into the header (after a staff window filed one).
  void RefreshStaffHeader();
  // Its staff window closed: the window and its Staff and Preceptor buttons come back and the
  // position is read again; false when it could not be read.
  bool StaffWindowClosed();
  // The position's current preceptor as shown.
  QString PreceptorText() const;
  bool RequiredFieldsMessage(QString& message);
  bool RequiredFieldsFilled() const;
  // The entry number of the list item with that text; "" when none.
  QString PositionIENOf(const QString& itemText) const;
  // The row of the list that holds the position; -1 when it is not listed.
  int ListedRow(const QString& positionIEN) const;
  // A section of the header, 1 to 6.
  QString HeaderSection(int section) const;

  TProfile Profile;
  bool CreatePending = false;
  std::optional<TProfile> SavedProfile;

  TFMGets *getPositions, *getUpdate, *getPc, *getHistory;
  TFMFiler *flrPositions, *flrHistory, *flrStaff;
  TFMValidator *ValPosition, *valHistory;
  TFMLister *PositionsList, *LookUpList, *ListRoles, *ltrClinics, *ltrUserClass, *ltrReasons,
      *ltrHistory;
  TFMLookUp* LookUp;

  QMenuBar* menuBar;
  QMenu *mnuFile, *mnuEdit, *popPosition;
  QAction *OpenTeam1, *Save1, *Exit1;
  QAction *Undo1, *NewPosition1, *RemovePosition1, *DeleteHistoryEntry1, *AssignStaff1,
      *ExternalPosition1;
  QAction *popSave, *popUndo, *popNew, *popAssignStaff, *popExternal;

 signals:
  // The window closed; the window that opened it is enabled again.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // position_setup.cpp
  void CreateComponents();
  void BindControls();
  void CreateMenus();
  void ConnectHandlers();
  void UpdateMenuItems();
  void SetHeader(int section, const QString& text);
  void ClearPositionControls();
  void ReadPosition();
  void ApplySettingsRules();
  void PositionClicked();
  void ShowChanged();
  void OpenClick();
  // The Help button's topic: the shown page's.
  int HelpTopic() const;
  void HelpClick();
  void SetStaffCommandsEnabled(bool on);
  void CloseWithoutAsking();
  // Asks Yes/No about unsaved changes before turning to another position; false when the
  // user chose to save (the turn stops there).
  bool MayTurnAway();
  bool PositionFiled() const;
  bool DeleteKey() const;
  bool SiteUserClasses() const;

  // position_setup_edit.cpp
  void NewClick();
  // Asks for a new position's name until one is accepted; false when cancelled.
  bool AskNewPositionName();
  bool SaveClick();
  void AskActivationDate();
  // Opens the History page on the staged first entry of a position filed without history.
  void OfferFirstEntry();
  void ShowSavedPosition();
  void UndoClick();
  void RemovePositionClick();
  void StaffClick(int mode);
  void RestoreColours();
  void PositionNameLeft();
  void EditLeft(TFMEdit& edit);
  void DescriptionLeft();
  void RoleChosen();
  void LookupComboLeft(TFMComboBoxLookUp& combo);
  void CheckBoxClicked(TFMCheckBox& box);
  void NotificationChosen(int group);
  void AnyTextChanged(const QString& text);
  void FieldQueued();
  void LeaveFocusedField();

  // position_setup_history.cpp
  void ConfigureHistory();
  // A reason chosen: Ok follows; `toOk` gives it the focus.
  void ReasonChosen(bool toOk);
  // Up or Down on the closed reason list; true when it stepped.
  bool StepReason(const QKeyEvent& key);
  void cmdStatusOkClick();
  void DeleteHistoryEntryClick();
  void RefreshCurrentDates();

  mainwin::TfrmMain& main_;
  TRPCBroker& broker_;
  std::unique_ptr<Ui::TfrmAssigned> ui_;
  TStatusHistory* history_ = nullptr;
  bool filling_ = false;
  bool closing_ = false;
  bool newAllowed_ = true;  // New is on unless a new position is being made
  void AllowNew(bool on);
  // Lets go of a new position that was never filed.
  void DropNewPosition();
  int previousTab_ = 0;
  // Last, so that it stops following the window's state before the window's parts go.
  std::unique_ptr<ui::WindowState> state_;
};

}  // namespace zepa::setup
