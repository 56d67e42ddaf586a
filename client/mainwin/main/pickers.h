// The main window's team and position pickers: lookup dialogs over team and position listers,
// prepared by the commands that let the user pick a team (and a position of it) first, and the
// question asked before assigning patients to a closed team.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TFMGets;
class TFMLister;
class TFMLookUp;
class TRPCBroker;

namespace zepa::mainwin {

// When the team picker lists active teams only.
enum class TeamScreenRule {
  WhileActiveOnly,  // only while "Active &Only" is checked (team and position setup)
  Always,           // every other command
};

class TMainPickers : public QObject {
  Q_OBJECT
 public:
  static inline const QString kActiveTeamScreen =
      QStringLiteral("IF $$ACTHISTB^SCAPMCU1(404.58,Y)");

  // `activeOnly` tells whether "Active &Only" is checked.
  TMainPickers(TRPCBroker& broker, std::function<bool()> activeOnly, QObject* parent = nullptr);

  TFMLister* ltrTeam;
  TFMLookUp* FMLookUp1;
  TFMLister* ltrPosition1;
  TFMLister* ltrPosition2;
  TFMLookUp* lkpPosition;
  TFMGets* getTeamInfo;

  // Lists teams from the start under `title` (at most 75 characters), new entries allowed or
  // not, active teams only by `rule`.
  void PrepareTeamPicker(const QString& title, bool allowNew, TeamScreenRule rule);
  // Lists the active positions of the team; `extraScreen` is appended to the position screen
  // (at most 95 characters without it).
  void PreparePositionPicker(const QString& teamIEN, const QString& teamName,
                             const QString& extraScreen = {});
  // Reads the team; when it is closed, asks whether to assign patients anyway. True to go on;
  // false also when the team could not be read (its errors are shown).
  bool ConfirmClosedTeam(const QString& teamIEN);

 private:
  std::function<bool()> activeOnly_;
};

}  // namespace zepa::mainwin
