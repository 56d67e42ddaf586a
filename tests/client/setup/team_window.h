// What the team window tests share: the fixture server, a main window signed on as ZEPA,ADMIN
// whose status line is recorded, the team window opened through "&Setup" and its picker, a second
// session for locks and server-side changes, and reads of what the server holds.
//
// Fixture teams by name: BLUE TEAM [2], CLOSED TEAM [5], EMPTY TEAM [4] (no positions, no
// patients), GOLD TEAM [3] (active, then inactive since 06/30/2022), RED TEAM [1] (positions and
// patients); each has an ACTIVE / NEW TEAM entry of 01/02/2020.
#pragma once

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <memory>

#include "client/setup/team_profile.h"
#include "tests/support/qt/signed_on_site.h"

namespace zepa::test {

class TeamSite : public SignedOnSite {
 public:
  // On the fixture server, or one started with `serverArgs`, reached through `route` when
  // given (see SignedOnSite).
  explicit TeamSite(std::vector<std::string> serverArgs = {},
                    const std::function<unsigned short(unsigned short)>& route = {});

  // "&Setup" with `team` chosen in the picker; nullptr when no window stays open.
  setup::TfrmTeamProfile* Open(const QString& team);
  // "&Setup" with New in the picker and `name` typed (further answers may be queued first).
  setup::TfrmTeamProfile* OpenNew(const QString& name);
  // A new primary-care team (the default purpose and the user's institution) with `service`,
  // every required field filled, not yet saved.
  setup::TfrmTeamProfile* NewTeam(const QString& name, const QString& service = "PRIMARY CARE");
  // The picker's items the last time it was shown.
  QStringList pickerItems;

  // Whether the other session can lock the team (it lets go at once).
  bool OtherCanLock(const QString& teamIEN);
  bool OtherLock(const QString& teamIEN, bool lock);

  // The team's history entries as the server lists them: "date^status^reason" (dates
  // mm/dd/yyyy), in the server's order.
  QStringList History(const QString& teamIEN);
  QString TeamIEN(const QString& name);
  // An internal value of the team.
  QString TeamField(const QString& teamIEN, const QString& field);

 private:
  setup::TfrmTeamProfile* RunSetup();
};

// Picks the service by typing its name and leaving the box.
void ChooseService(setup::TfrmTeamProfile& w, const QString& service);
// Shows the page ("tabGeneral", "tabSettings", "tabHistory").
void ShowPage(setup::TfrmTeamProfile& w, const char* page);
QPushButton* ButtonOf(setup::TfrmTeamProfile& w, const char* name);

// Triggers a menu command after the menu brought its items up to date; false when disabled.
bool Trigger(QMenu* menu, QAction* action);

}  // namespace zepa::test
