/*
 * Turns a query into the text the report procedures take, and the server's record back into a
 * query. Load fetches a record and ReadFrom parses it; outgoing calls go through Call, which has
 * BuildQueryText put the lines of QueryText into the broker. Validate, Save and Delete judge the
 * answer through Succeeds, whereas Print calls Call itself because it expects a task number. The
 * layouts in QueryText and ReadFrom have to stay in step.
 */
#include "client/reports/query_definition.h"

#include "client/broker/broker.h"
#include "client/broker/remote_call.h"
#include "client/datadict/iens.h"
#include "client/reports/report_definition.h"
#include "client/reports/report_sections.h"
#include "client/session/fm_dates.h"
#include "client/session/sc_user.h"

using zepa::datadict::Piece;

namespace {

const QString kDescription = QStringLiteral("[Description]");
const QString kFields = QStringLiteral("[Fields]");
const QString kSelections = QStringLiteral("[Selections]");

// A description line the reader would take for a section mark gets a leading space.
QString SafeDescriptionLine(const QString& line) {
  // Only whole, case-sensitive matches count: "[Fields]" becomes " [Fields]", while "see [Fields]"
  // stays as it is. A line that already has its space no longer matches, so it gains no second
  // one.
  static const QStringList marks = {
      zepa::reports::kEndMarker, kDescription, kFields, kSelections, QStringLiteral("[Sorts]"),
      QStringLiteral("[Files]")};
  return marks.contains(line) ? QLatin1Char(' ') + line : line;
}

}  // namespace

void TScQrySelection::Assign(const TScQrySelection& other) {
  Name = other.Name;
  Kind = other.Kind;
  IEN = other.IEN;
}

bool TScQrySelection::GetDetails(TRPCBroker& broker, QStringList& lines) const {
  const QStringList answer =
      zepa::broker::CallLines(broker, QStringLiteral("SCRP FILE ENTRY GETSELECTION"), {Kind, IEN});
  // Appends to the caller's list, so the details of several entries can be collected in one.
  lines << answer;
  return !answer.isEmpty();
}

QString TScQrySelection::Line() const {
  return Name + QLatin1Char('^') + Kind + QLatin1Char('^') + IEN;
}

// The inverse of Line(), apart from the length cuts: "NORTH^TEAM^12" gives Name "NORTH", Kind
// "TEAM" and IEN "12".
std::unique_ptr<TScQrySelection> TScQrySelection::FromLine(const QString& line) {
  auto s = std::make_unique<TScQrySelection>();
  s->Name = Piece(line, 1).left(50);
  s->Kind = Piece(line, 2).left(20);
  s->IEN = Piece(line, 3).left(20);
  return s;
}

// Empties the lists only. Load relies on this, since it sets IEN before calling here.
void TScQryDef::Clear() {
  Description.clear();
  Fields.clear();
  Selections.clear();
}

void TScQryDef::InitNew(const TScRptDef* definition, const TScUser& user) {
  Clear();
  IEN = kNewIEN;
  // The prefix takes 14 of the 50 characters, which leaves 36 for the user's name.
  Name = (QStringLiteral("New Query for ") + user.UserName()).left(50);
  OwnerName = user.UserName();
  OwnerIEN = user.UserIEN();
  Public = false;
  ReportName.clear();
  ReportIEN.clear();
  DateSaved.clear();
  DateSavedFM.clear();
  Changed = false;
  // Without a definition the query stays valid but has no report and no fields.
  if (!definition) return;
  ReportName = definition->Name;
  ReportIEN = definition->IEN;
  for (const auto& f : definition->Fields) {
    auto field = std::make_unique<TScQryField>();
    field->FieldName = f->FieldName;
    // The default is copied as written, so "TODAY" remains that word and is not turned into a date
    // here.
    if (!f->DefaultValue.isEmpty()) field->Value = f->DefaultValue;
    Fields.push_back(std::move(field));
  }
}

bool TScQryDef::Load(TRPCBroker& broker, const QString& ien) {
  // ReadFrom does not take the number from the record, so it has to be set here. After a failed
  // load the object has the new number and empty lists but still the old header values.
  IEN = ien.left(20);
  Clear();
  const QStringList lines =
      zepa::broker::CallLines(broker, QStringLiteral("SCRP QUERY GETRECORD"), {ien});
  if (lines.size() < 2) return false;
  ReadFrom(lines);
  return true;
}

// Adds to the three lists without emptying them, so a caller must Clear() first, as Load does.
void TScQryDef::ReadFrom(const QStringList& lines) {
  const QString first = lines.value(0), second = lines.value(1);
  Name = Piece(first, 1).left(50);
  OwnerIEN = Piece(first, 2).left(20);
  ReportIEN = Piece(first, 4).left(20);
  DateSavedFM = Piece(first, 5).left(20);
  DateSaved = zepa::session::FMDateToText(DateSavedFM).left(50);
  OwnerName = Piece(second, 2).left(50);
  Public = Piece(second, 3) == QLatin1String("PUBLIC");
  ReportName = Piece(second, 4).left(50);
  // The sections start at index 2, after the two header lines.
  zepa::reports::ReadSections(lines, 2, {kDescription, kFields, kSelections},
                              [&](const QString& section, const QString& text) {
                                if (section == kDescription) {
                                  Description << text;
                                } else if (section == kFields) {
                                  auto f = std::make_unique<TScQryField>();
                                  f->FieldName = Piece(text, 1).left(50);
                                  f->Value = Piece(text, 2).left(100);
                                  Fields.push_back(std::move(f));
                                } else {
                                  // Only three sections were asked for, so what is left here is a
                                  // selection.
                                  Selections.push_back(TScQrySelection::FromLine(text));
                                }
                              });
  Changed = false;
}

QStringList TScQryDef::QueryText() const {
  // Whether the query is public is sent twice, as a digit and as a word; ReadFrom goes by the
  // word. A public query 45 "My Panel" of owner 12 on report 3 starts with "My Panel^12^2^3", and
  // its second line begins with "45^".
  QStringList text = {
      QStringList{Name, OwnerIEN, Public ? QStringLiteral("2") : QStringLiteral("1"), ReportIEN}
          .join(QLatin1Char('^')),
      QStringList{IEN, OwnerName, Public ? QStringLiteral("PUBLIC") : QStringLiteral("PRIVATE"),
                  ReportName}
          .join(QLatin1Char('^')),
      kDescription};
  for (const QString& line : Description) text << SafeDescriptionLine(line);
  text << zepa::reports::kEndMarker << kFields;
  for (const auto& f : Fields) text << f->FieldName + QLatin1Char('^') + f->Value;
  text << zepa::reports::kEndMarker << kSelections;
  for (const auto& s : Selections) text << s->Line();
  text << zepa::reports::kEndMarker;
  return text;
}

void TScQryDef::BuildQueryText(TRPCBroker& broker, int index) const {
  TParamRecord& param = broker.Param()[index];
  param.setKind(TParamType::list);
  // Entries left from an earlier, longer text would otherwise be sent along with this one.
  param.Mult().Clear();
  const QStringList text = QueryText();
  // Subscripts count from 1, so text[0] goes under "1".
  for (int i = 0; i < text.size(); ++i) param.Mult().setItem(QString::number(i + 1), text[i]);
}

QStringList TScQryDef::Call(TRPCBroker& broker, const QString& procedure,
                            const QStringList& literals) {
  // Drops the parameters of the previous call, which could otherwise remain behind the ones set
  // here.
  broker.Param().Clear();
  for (int i = 0; i < literals.size(); ++i) {
    broker.Param()[i].setKind(TParamType::literal);
    broker.Param()[i].setValue(literals[i]);
  }
  // The query text takes the index after the last literal: 3 for Print with its three literals, 0
  // for Save with none.
  BuildQueryText(broker, int(literals.size()));
  broker.setRemoteProcedure(procedure);
  QStringList answer;
  broker.CallToList(answer);
  return answer;
}

bool TScQryDef::Succeeds(TRPCBroker& broker, const QString& procedure, const QStringList& literals,
                         QStringList& answer) {
  answer = Call(broker, procedure, literals);
  // value(0) yields an empty string for an empty list, so an empty answer counts as a refusal.
  if (Piece(answer.value(0), 1) == QLatin1String("1")) return true;
  Error().Report(answer);
  return false;
}

bool TScQryDef::Validate(TRPCBroker& broker, const QString& scope) {
  QStringList answer;
  return Succeeds(broker, QStringLiteral("SCRP QUERY VALIDATE"), {scope}, answer);
}

bool TScQryDef::Save(TRPCBroker& broker) {
  QStringList answer;
  if (!Succeeds(broker, QStringLiteral("SCRP QUERY SAVE"), {}, answer)) return false;
  // Must happen before the reload below, which asks for the record by this number. An answer of
  // "1^57" makes the new query number 57; an existing query keeps its own.
  if (IEN == kNewIEN) IEN = Piece(answer.value(0), 2).left(20);
  // Read back into a copy, so that a failed reading leaves the saved query as it is.
  TScQryDef saved;
  if (saved.Load(broker, IEN)) Take(saved);
  // Needed when the reload failed and Take did not run: the server has accepted the query, so Save
  // still reports success.
  Changed = false;
  return true;
}

// Fields and Selections own their items through unique_ptr and can only be moved, which leaves
// `other` without them. Pointers obtained from FindField before a Save that reloads are therefore
// no longer valid.
void TScQryDef::Take(TScQryDef& other) {
  Name = other.Name;
  IEN = other.IEN;
  OwnerName = other.OwnerName;
  OwnerIEN = other.OwnerIEN;
  Public = other.Public;
  ReportName = other.ReportName;
  ReportIEN = other.ReportIEN;
  DateSaved = other.DateSaved;
  DateSavedFM = other.DateSavedFM;
  Changed = other.Changed;
  Description = other.Description;
  Fields = std::move(other.Fields);
  Selections = std::move(other.Selections);
}

// Sends the whole query text like the other calls and leaves the object in memory unchanged.
bool TScQryDef::Delete(TRPCBroker& broker) {
  QStringList answer;
  return Succeeds(broker, QStringLiteral("SCRP QUERY DELETE"), {}, answer);
}

QString TScQryDef::Print(TRPCBroker& broker, const QString& device, const QString& runDate,
                         const QString& runTime) {
  const QStringList answer =
      Call(broker, QStringLiteral("SCRP REPORT PRINT"), {device, runDate, runTime});
  const QString task = Piece(answer.value(0), 1);
  if (!task.isEmpty() && task != QLatin1String("0")) return task;
  // An empty answer has nothing to show, so a header line and a message are made up for the error
  // report.
  Error().Report(answer.isEmpty()
                     ? QStringList{QStringLiteral("0^1^SCRP REPORT PRINT"),
                                   QStringLiteral("The server answered without a task number.")}
                     : answer);
  return QStringLiteral("0");
}

// Matches the exact name and returns the first hit, or null. The query keeps ownership of the
// field.
TScQryField* TScQryDef::FindField(const QString& name) const {
  for (const auto& f : Fields)
    if (f->FieldName == name) return f.get();
  return nullptr;
}

void TScQryDef::SetField(const QString& name, const QString& value) {
  // The name is cut before the search because added fields are stored with the cut name. With the
  // full text, a name of 60 characters would never be found and each call would add another field.
  TScQryField* field = FindField(name.left(50));
  if (!field) {
    Fields.push_back(std::make_unique<TScQryField>());
    field = Fields.back().get();
    field->FieldName = name.left(50);
  }
  field->Value = value.left(100);
}

// Deep copies, so changing or dropping them leaves the query's own selections alone.
TScQrySelections TScQryDef::CopySelections() const {
  TScQrySelections copies;
  for (const auto& s : Selections) {
    copies.push_back(std::make_unique<TScQrySelection>());
    copies.back()->Assign(*s);
  }
  return copies;
}

// Compares kind and entry number through SameEntry, so an entry with a different name still counts
// as present.
bool TScQryDef::HasSelection(const TScQrySelection& s) const {
  for (const auto& mine : Selections)
    if (mine->SameEntry(s)) return true;
  return false;
}
