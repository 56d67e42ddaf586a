// TPatientAsgn, "Select Patient- Team Assignment": one patient's identifying data, means-test
// status and team assignments (current ones, or all), from which the user assigns the patient
// to a further team, edits an assignment with its positions, or deletes one. It asks for the
// patient at once and closes when none is picked. Only one is open at a time.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class TFMGets;
class TFMLister;
class TFMLookUp;

namespace Ui {
class TPatientAsgn;
}
namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::patient {

class TfrmTeamAssign;
struct TTeamAsgnRecord;

class TPatientAsgn : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 70300;

  // Disables the main window's patient assignment command while the window lives.
  explicit TPatientAsgn(mainwin::TfrmMain& main, QWidget* parent = nullptr);
  ~TPatientAsgn() override;

  // Asks for the patient and loads it; without a pick the window asks to be closed.
  void Start();
  // Loads that patient without asking.
  void StartFor(const QString& dfn, const QString& name);
  // Opens the editor for the patient on the team: on the patient's current assignment to it,
  // or for a new one through the same lookup screen, closed-team warning and capacity check as
  // "Assign Team". False when no editor opened.
  bool OfferTeam(const QString& team, const QString& teamName);
  // Reloads the team list and the waiting-list text of the header.
  void RefreshTeams();

  const QString& PatientIEN() const { return patientIEN_; }
  const QString& PatientName() const { return patientName_; }
  const QString& CurrentPrimaryCareTeam() const { return currentPCTeam_; }
  // The editor open on one of the patient's assignments, if any.
  TfrmTeamAssign* Editor() const;
  // The editor closed: the window takes commands again.
  void EditorClosed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void UpdateCommands();
  // The lookup; true when a patient was picked (kept in the window).
  bool PickPatient();
  void SelectPatient();
  void LoadPatient();
  void AssignTeam();
  // "Assign Team" after the lookup: the team's checks, then the editor. False when it stops.
  bool AssignChosenTeam(const QString& team, const QString& teamName);
  // Sets the team lookup's screen: the teams that accept the patient.
  void ScreenTeams();
  void ShowPatient(const QString& dfn, const QString& name);
  void PrepareCommands();
  void EditTeam();
  void DeleteTeam();
  void OpenEditor(const TTeamAsgnRecord& record);
  QString WaitListText(const QString& meansTestLine) const;
  void RequestClose();

  mainwin::TfrmMain& main_;
  std::unique_ptr<Ui::TPatientAsgn> ui_;
  // The patient's reader and the team lookup.
  TFMGets* getPatient;
  TFMLister* ltrTeams;
  TFMLookUp* lkpLookUp;
  QString patientIEN_, patientName_;
  QString currentPCTeam_ = QStringLiteral("0");
  QStringList teamLines_;
  bool deleteRight_ = false;
  QPointer<QWidget> editor_;
};

}  // namespace zepa::patient
