/*
 * Reads and writes a team's links through the broker, one remote call per operation. Each call
 * clears the shared parameter list, fills it by index and then runs the procedure. The links live
 * in TScTeam and change only in memory until WriteRecord sends the whole set.
 */
#include "client/setup/autolink_records.h"

#include <algorithm>

#include "client/broker/broker.h"
#include "client/datadict/ddr_params.h"
#include "client/datadict/iens.h"

namespace zepa::setup {
namespace {

using datadict::Piece;

void Literal(TRPCBroker& broker, int index, const QString& value) {
  TParamRecord& p = broker.Param()[index];
  p.setKind(TParamType::literal);
  p.setValue(value);
}

// The reference is to the broker's own result list, so callers copy it or use it at once, before
// another call.
const QStringList& Run(TRPCBroker& broker, const QString& procedure) {
  broker.setRemoteProcedure(procedure);
  broker.Call();
  return broker.Results();
}

}  // namespace

bool TScTeam::ReadRecord(const QString& teamIEN) {
  TeamIEN = teamIEN.left(kIENLength);
  broker_.Param().Clear();
  Literal(broker_, 0, TeamIEN);
  const QStringList lines = Run(broker_, QStringLiteral("SCTM AUTOLINK GETRECORD"));
  if (lines.isEmpty()) return false;
  Name = Piece(lines.first(), 1).left(kNameLength);
  // After the name line, each line holds name, type and ID, while the struct takes name, ID and
  // type: hence pieces 1, 3, 2.
  for (int i = 1; i < lines.size(); ++i)
    Links.append({Piece(lines[i], 1).left(TScAutoLink::kNameLength),
                  Piece(lines[i], 3).left(TScAutoLink::kIdLength),
                  Piece(lines[i], 2).left(TScAutoLink::kTypeLength)});
  return true;
}

bool TScTeam::WriteRecord() {
  broker_.Param().Clear();
  Literal(broker_, 0, TeamIEN);
  TParamRecord& list = broker_.Param()[1];
  list.setValue(QStringLiteral(".SC"));
  datadict::ListParam links(list);
  for (int i = 0; i < Links.size(); ++i) {
    const TScAutoLink& l = Links[i];
    // A first link "3 WEST" of type WARD with ID 12 goes under key "1" as "3 WEST^WARD^12".
    links.Set(QString::number(i + 1), l.Name + '^' + l.LinkType + '^' + l.Id);
  }
  // An empty answer yields an empty string here and so counts as a failure.
  return Run(broker_, QStringLiteral("SCTM AUTOLINK SETRECORD")).value(0) == QLatin1String("1");
}

bool TScTeam::Reload() {
  // ReadRecord appends, so without this the links would be doubled.
  Links.clear();
  return ReadRecord(TeamIEN);
}

int TScTeam::IndexOf(const TScAutoLink& link) const {
  auto it = std::find_if(Links.begin(), Links.end(),
                         [&](const TScAutoLink& l) { return l.SameEntry(link); });
  return it == Links.end() ? -1 : int(it - Links.begin());
}

bool TScTeam::HasType(const QString& linkType) const {
  return std::any_of(Links.begin(), Links.end(),
                     [&](const TScAutoLink& l) { return l.LinkType == linkType; });
}

bool ReadLinkTeams(TRPCBroker& broker, const TScAutoLink& link, QStringList& lines) {
  broker.Param().Clear();
  Literal(broker, 0, link.LinkType);
  Literal(broker, 1, link.Id);
  const QStringList answer = Run(broker, QStringLiteral("SCTM AUTOLINK GETLINK"));
  if (answer.isEmpty()) return false;
  lines = answer;
  return true;
}

}  // namespace zepa::setup
