// TScRptDef: a report definition as the server keeps it (file 404.92): its name, description,
// sort orders, the criteria fields its window offers (TScRptField, with default values) and the
// kinds of entries it can be restricted to (TScRptFile).
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "client/session/sc_object.h"

class TRPCBroker;

class TScRptField {
 public:
  QString FieldName;     // 50: the name of the window control that edits it
  bool Flag1 = false;    // "YES" in piece 2 (kept, not used)
  bool Flag2 = false;    // "YES" in piece 3 (kept, not used)
  QString DefaultValue;  // 100; "TODAY" stands for the current date
};

class TScRptFile : public TScObject {
 public:
  QString KindName;  // 20: "DIVISION", "TEAM", "PRACTITIONER", "ROLE", "CLINIC", "USERCLASS"
  QString Second;    // 20 (kept, not used)
  int Rule = 0;      // 1: one entry only; 0: optional; other values: expected
};

class TScRptDef : public TScObject {
 public:
  QString Name;  // 50
  QString IEN;   // 20
  QStringList Description;
  QStringList Sorts;
  std::vector<std::unique_ptr<TScRptField>> Fields;
  std::vector<std::unique_ptr<TScRptFile>> Files;

  void Clear();
  // "SCRP DEFINITION GETRECORD": true when the server sent at least one line.
  bool Load(TRPCBroker& broker, const QString& ien);
  // Reads a definition result: line 0 piece 1 the name, then the sections.
  void ReadFrom(const QStringList& lines);

  const TScRptField* FindField(const QString& name) const;
  const TScRptFile* FindFile(const QString& kind) const;
};
