/*
 * Fetches one report definition from the server and turns its lines into owned entries that can be
 * looked up by name. Load empties the object, makes the call and hands the answer to ReadFrom,
 * which walks the sections through ReadSections and appends to the lists as it goes. ReadFrom
 * empties nothing itself, so a second result read without Clear adds to the first.
 */
#include "client/reports/report_definition.h"

#include "client/broker/remote_call.h"
#include "client/datadict/iens.h"
#include "client/reports/report_sections.h"

using zepa::datadict::Piece;

void TScRptDef::Clear() {
  Name.clear();
  Description.clear();
  Sorts.clear();
  Fields.clear();
  Files.clear();
}

bool TScRptDef::Load(TRPCBroker& broker, const QString& ien) {
  // Clear leaves IEN alone, so it can be set first; the object keeps at most 20 characters while
  // the call gets the whole text.
  IEN = ien.left(20);
  Clear();
  const QStringList lines =
      zepa::broker::CallLines(broker, QStringLiteral("SCRP DEFINITION GETRECORD"), {ien});
  ReadFrom(lines);
  return !lines.isEmpty();
}

void TScRptDef::ReadFrom(const QStringList& lines) {
  if (lines.isEmpty()) return;
  Name = Piece(lines[0], 1).left(50);
  const QString description = QStringLiteral("[Description]"), sorts = QStringLiteral("[Sorts]"),
                fields = QStringLiteral("[Fields]");
  zepa::reports::ReadSections(lines, 1, {description, sorts, fields, QStringLiteral("[Files]")},
                              [&](const QString& section, const QString& text) {
                                if (section == description) {
                                  Description << text;
                                } else if (section == sorts) {
                                  Sorts << text;
                                } else if (section == fields) {
                                  // A line "X^YES^^TODAY" gives FieldName X, Flag1 true, Flag2
                                  // false and the default TODAY.
                                  auto f = std::make_unique<TScRptField>();
                                  f->FieldName = Piece(text, 1).left(50);
                                  f->Flag1 = Piece(text, 2) == QLatin1String("YES");
                                  f->Flag2 = Piece(text, 3) == QLatin1String("YES");
                                  f->DefaultValue = Piece(text, 4).left(100);
                                  Fields.push_back(std::move(f));
                                } else {
                                  // The callback sees only the four names passed in, so what is
                                  // left here is [Files].
                                  auto f = std::make_unique<TScRptFile>();
                                  f->KindName = Piece(text, 1).left(20);
                                  f->Second = Piece(text, 2).left(20);
                                  // Text that is no number becomes 0, the optional rule.
                                  f->Rule = Piece(text, 3).toInt();
                                  Files.push_back(std::move(f));
                                }
                              });
}

// The result belongs to Fields and dangles after Clear or Load; null means no such field.
const TScRptField* TScRptDef::FindField(const QString& name) const {
  for (const auto& f : Fields)
    if (f->FieldName == name) return f.get();
  return nullptr;
}

const TScRptFile* TScRptDef::FindFile(const QString& kind) const {
  for (const auto& f : Files)
    if (f->KindName == kind) return f.get();
  return nullptr;
}
