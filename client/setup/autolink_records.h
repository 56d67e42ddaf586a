// The auto-links of one team as the server holds them: TScAutoLink (one link or candidate)
// and TScTeam (the team and its links), read and written whole with "SCTM AUTOLINK
// GETRECORD" and "SCTM AUTOLINK SETRECORD"; ReadLinkTeams asks which teams an entry is linked to.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TRPCBroker;

namespace zepa::setup {

struct TScAutoLink {
  static constexpr int kNameLength = 50, kIdLength = 20, kTypeLength = 20;

  QString Name;      // the linked entry's name as shown
  QString Id;        // its entry number in its file
  QString LinkType;  // "WARD", "SPECIALTY", "PRACTITIONER", "ROOM" or "CLINIC"

  // The same entry: links and candidates are told apart by type and entry number, never by
  // name, since entries of one file may share a name.
  bool SameEntry(const TScAutoLink& other) const {
    return Id == other.Id && LinkType == other.LinkType;
  }
};

class TScTeam {
 public:
  static constexpr int kNameLength = 50, kIENLength = 20;

  explicit TScTeam(TRPCBroker& broker) : broker_(broker) {}

  QString Name;
  QString TeamIEN;
  // The team's links, held by value: a link moved between the lists is a copy, so each has
  // one owner.
  QList<TScAutoLink> Links;

  // Reads the team's name and links; false when the server sends no lines.
  bool ReadRecord(const QString& teamIEN);
  // Sends every link, numbered from 1; true when the server answers "1".
  bool WriteRecord();
  // Drops the links and reads the team again.
  bool Reload();

  int IndexOf(const TScAutoLink& link) const;
  bool HasType(const QString& linkType) const;

 private:
  TRPCBroker& broker_;
};

// The lines the server lists for the teams `link` is linked to; false when it sends none.
bool ReadLinkTeams(TRPCBroker& broker, const TScAutoLink& link, QStringList& lines);

}  // namespace zepa::setup
