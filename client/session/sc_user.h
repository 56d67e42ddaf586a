// TScUser: the signed-on user's application record, one "^"-piece per field:
// entry number ^ name ^ default query number ^ default query name ^ account text ^ second
// account text ^ server text ^ (not used) ^ default institution.
#pragma once

#include <QString>
#include <QStringList>

#include "client/session/sc_object.h"

class TRPCBroker;

class TScUser : public TScObject {
 public:
  // Reads the record with "SCUT GET USER RECORD" ("CURRENT USER"); see ReadRecord.
  bool Load(TRPCBroker& broker);
  // Clears the entry number and the name, then takes line 0 of the answer: piece 1 "0" shows
  // the whole answer in the error report and returns false; otherwise each field takes its
  // piece, cut to its length, and the result is true.
  bool ReadRecord(const QStringList& answer);
  // "SCRP QUERY CHECK NAME": the number of this user's query of that name (cut to 50
  // characters), "0" when there is none; at most 20 characters.
  QString CheckQueryName(TRPCBroker& broker, const QString& queryName) const;

  const QString& UserName() const { return userName_; }
  const QString& UserIEN() const { return userIEN_; }
  const QString& DefaultQueryIEN() const { return defaultQueryIEN_; }
  const QString& DefaultQueryName() const { return defaultQueryName_; }
  const QString& AccountText() const { return accountText_; }
  const QString& SecondAccountText() const { return secondAccountText_; }
  const QString& ServerText() const { return serverText_; }
  const QString& Unused() const { return unused_; }
  const QString& DefaultInstitution() const { return defaultInstitution_; }
  // Line 0 of the last answer read, whole.
  const QString& RecordLine() const { return recordLine_; }

 private:
  QString userName_, userIEN_, defaultQueryIEN_, defaultQueryName_, accountText_,
      secondAccountText_, serverText_, unused_, defaultInstitution_, recordLine_;
};
