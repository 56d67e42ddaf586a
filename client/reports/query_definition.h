// TScQryDef: a query (a template; file 404.95): a user's saved choices for one report, with its
// criteria values (TScQryField) and the entries it is restricted to (TScQrySelection). It loads,
// checks, saves, deletes and prints itself through the report procedures, which take it as the
// query text: a list parameter numbered 1, 2, 3, ...
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "client/session/sc_object.h"

class TRPCBroker;
class TScRptDef;
class TScUser;

class TScQryField {
 public:
  QString FieldName;  // 50
  QString Value;      // 100
};

class TScQrySelection {
 public:
  QString Name;  // 50
  QString Kind;  // 20
  QString IEN;   // 20

  void Assign(const TScQrySelection& other);
  bool SameEntry(const TScQrySelection& other) const {
    return Kind == other.Kind && IEN == other.IEN;
  }
  // "SCRP FILE ENTRY GETSELECTION": the server's description of the entry; true when at least
  // one line came back.
  bool GetDetails(TRPCBroker& broker, QStringList& lines) const;
  // "name^kind^entry number".
  QString Line() const;
  static std::unique_ptr<TScQrySelection> FromLine(const QString& line);
};

using TScQrySelections = std::vector<std::unique_ptr<TScQrySelection>>;

class TScQryDef : public TScObject {
 public:
  static inline const QString kNewIEN = QStringLiteral("+1");

  QString Name;       // 50
  QString IEN;        // 20; "+1" for a query not yet saved
  QString OwnerName;  // 50
  QString OwnerIEN;   // 20
  bool Public = false;
  QString ReportName;   // 50
  QString ReportIEN;    // 20
  QString DateSaved;    // 50, mm/dd/yyyy
  QString DateSavedFM;  // 20
  bool Changed = false;
  QStringList Description;
  std::vector<std::unique_ptr<TScQryField>> Fields;
  TScQrySelections Selections;

  void Clear();
  // A new query ("+1") named "New Query for " and the user's name, owned by the user; with a
  // definition, its report and one field per definition field with the definition's default.
  void InitNew(const TScRptDef* definition, const TScUser& user);
  // "SCRP QUERY GETRECORD": false when fewer than 2 lines came back.
  bool Load(TRPCBroker& broker, const QString& ien);
  void ReadFrom(const QStringList& lines);

  // The query text, one line per subscript 1, 2, 3, ... A description line that would end its
  // section or start another is sent with a leading space.
  QStringList QueryText() const;
  // Writes the query text into the broker's parameter at `index` as a list parameter.
  void BuildQueryText(TRPCBroker& broker, int index) const;

  // "SCRP QUERY VALIDATE" of the scope ("SELECTIONS" or "FULL"); a refusal is shown in the
  // error report.
  bool Validate(TRPCBroker& broker, const QString& scope);
  // "SCRP QUERY SAVE"; a new query takes the number the server gave it; then loaded again.
  bool Save(TRPCBroker& broker);
  bool Delete(TRPCBroker& broker);
  // "SCRP REPORT PRINT": the print task number, "0" when the server refused (shown in the error
  // report); an answer without a task number is a refusal too.
  QString Print(TRPCBroker& broker, const QString& device, const QString& runDate,
                const QString& runTime);

  TScQryField* FindField(const QString& name) const;
  // Updates the field or adds it; name and value are cut to their lengths.
  void SetField(const QString& name, const QString& value);
  // The selections' copies.
  TScQrySelections CopySelections() const;
  bool HasSelection(const TScQrySelection& s) const;

 private:
  void Take(TScQryDef& other);
  // Runs the procedure with the literals and the query text after them; true when line 0
  // piece 1 is "1", otherwise the answer goes to the error report.
  bool Succeeds(TRPCBroker& broker, const QString& procedure, const QStringList& literals,
                QStringList& answer);
  QStringList Call(TRPCBroker& broker, const QString& procedure, const QStringList& literals);
};
