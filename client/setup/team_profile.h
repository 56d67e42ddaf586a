// TfrmTeamProfile, "Primary Care Team Profile": the child window in which the user creates,
// edits, renames, activates, inactivates and deletes care teams (file 404.51) and keeps each
// team's dated status history (file 404.58). The controls are bound to the window's gets, filer
// and validator; the window's rules run in its field, command and history handlers.
//
// Its parts live in separate files: construction, loading, stepping, menus and closing
// (team_profile.cpp), new teams, renaming, required fields, saving, undo and removal
// (team_profile_edit.cpp), and the History page (team_profile_history.cpp).
#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

#include "client/setup/profile.h"
#include "client/ui/window_keys.h"

class QAction;
class QMenu;
class QMenuBar;
class TFMComboBox;
class TFMComboBoxLookUp;
class TFMCheckBox;
class TFMDataControl;
class TFMEdit;
class TFMFiler;
class TFMGets;
class TFMLister;
class TFMLookUp;
class TFMValidator;
class TRPCBroker;

namespace Ui {
class TfrmTeamProfile;
}

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TStatusHistory;

class TfrmTeamProfile : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 480;
  static constexpr int kHelpGeneral = 41210, kHelpSettings = 41220, kHelpHistory = 41230,
                       kHelpWindow = 41200;

  explicit TfrmTeamProfile(mainwin::TfrmMain& main, QWidget* parent = nullptr);
  ~TfrmTeamProfile() override;

  // The start routine: the lists, then the team of Profile.TeamIEN ("+1" asks for a new
  // team's name). The window closes itself when it gets no team.
  void Start();
  // Next/Previous Team, Open and New (menu items and keys) are on exactly while the history
  // date field is off and the team is not new, so stepping never drops an open entry. Runs
  // whenever the date field is turned on or off.
  void UpdateNavigation();

  // Locks and reads the team of Profile.TeamIEN; false when another session holds it.
  bool LoadTeam();
  void UnlockTeam();
  // The team lookup; the picked team is loaded (or a new one begun when allowed).
  void OpenTeam(bool allowNew);
  // The next ("F") or previous ("B") team in name order, from the team shown; true when
  // another team came.
  bool StepTeam(const QString& direction);
  // Checks a proposed name (in capitals) and begins a new team with it; true when accepted.
  bool AcceptNewTeamName(const QString& name);
  // The checks and the confirmation of a changed team name.
  // True when the new name was taken (it is then queued).
  bool RenameTeam();
  // Colours the empty required fields; true when any is empty, with the message to show.
  bool RequiredFieldsMessage(QString& message);
  bool RequiredFieldsFilled() const;
  void LoadHistoryList();
  // The inactivation review; true when the team may be inactivated on the date.
  bool ReviewTeamAssignments(const QString& fmDate);

  TProfile Profile;
  bool IsNewTeam = false;
  bool CreatePending = false;
  std::optional<TProfile> SavedProfile;

  TFMGets *getTeamData, *getUpdate, *getHistory;
  TFMFiler *flrTeamData, *flrTHistory;
  TFMValidator *ValTeam, *valHistory;
  TFMLister *ltrLook, *ltrPurpose, *ltrInstitution, *ltrService, *ltrPrinter, *ltrReasons,
      *ltrStatus;
  TFMLookUp* lkpLookUp;

  QMenuBar* menuBar;
  QMenu *mnuFile, *mnuEdit, *popTeam;
  QAction *Save1, *OpenTeam1, *NewTeam1, *Exit1;
  QAction *Undo1, *NextTeam1, *PreviousTeam1, *RemoveTeam1, *DeleteHistoryEntry1, *AutoLinks1;
  QAction *popSave, *popOpen, *popNew, *popNextTeam, *popPreviousTeam, *popUndo;

  // The header's team section.
  QString HeaderText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // team_profile.cpp
  void CreateComponents();
  void BindControls();
  void CreateMenus();
  void ConnectHandlers();
  void UpdateMenuItems();
  void SetHeader(const QString& name);
  // Reads the team of Profile.TeamIEN into the controls, with nothing pending afterwards.
  void ReadTeam();
  // "None" in the current dates that are empty.
  void ShowCurrentDates();
  // Reads the current activation and inactivation dates again.
  void RefreshCurrentDates();
  // Closes the window without the unsaved-changes question.
  void CloseWithoutAsking();
  // Asks for the first team's name until one is accepted; false when cancelled.
  bool AskNewTeamName(const QString& caption, const QString& prompt);
  // The unsaved-changes question before the window turns away from the team; false to stay.
  bool MayLeaveTeam();
  // Lists one team from `fromName` and loads it; after a refused lock the team shown before
  // comes back. True when another team came.
  bool StepFrom(const QString& direction, const QString& fromName);
  // The Help button's topic: the shown page's.
  int HelpTopic() const;
  void HelpClick();
  void PositionsClick();
  void AutoLinksClick();
  bool TeamFiled() const;
  // An edit holds a typed value the server refused (refusedEdit_).
  bool RefusedTextPending() const;
  bool DeleteKey() const;
  bool SiteAutoLinks() const;

  // team_profile_edit.cpp
  void PrepareNewTeam(const QString& name);
  // A new team was filed without its activation entry: say so and stage the entry again, on
  // the date chosen for it.
  void OfferActivationEntry(const QDate& date);
  // Common start of both saves; false when required fields are missing.
  bool SaveStart();
  // The Save button; true when nothing remained to file or it was filed.
  bool cmdSaveClick();
  // The Save menu commands; true when it was filed.
  bool SaveMenuClick();
  // After filing a new team: its entry number, and the lock on it; false when none came.
  bool TakeNewTeamNumber();
  void ShowFiledTeam();
  void UndoClick();
  void NewClick();
  void OpenClick();
  void RemoveTeamClick();
  void RestoreColours();
  void EditLeft(TFMEdit& edit);
  void TeamNameLeft();
  void DescriptionLeft();
  void LookupComboLeft(TFMComboBoxLookUp& combo);
  void PurposeChosen();
  void CheckBoxClicked(TFMCheckBox& box);
  void SettingsShown();
  void AnyTextChanged(const QString& text);
  // After a field is queued: Save when every required field is filled, and Undo.
  void FieldQueued();
  // Runs the exit rule of the field that has the focus, as leaving it would.
  void LeaveFocusedField();

  // team_profile_history.cpp
  void ConfigureHistory();
  void ReasonChosen();
  void cmdStatusOkClick();
  void DeleteHistoryEntryClick();

  mainwin::TfrmMain& main_;
  TRPCBroker& broker_;
  std::unique_ptr<Ui::TfrmTeamProfile> ui_;
  TStatusHistory* history_ = nullptr;
  bool filling_ = false;            // controls are filled by program code
  bool closing_ = false;            // the window closes without asking
  TFMEdit* refusedEdit_ = nullptr;  // shows a typed value the server refused, not queued
  int previousTab_ = 0;
  // Last, so that it stops following the window's state before the window's parts go.
  std::unique_ptr<ui::WindowState> state_;
};

}  // namespace zepa::setup
