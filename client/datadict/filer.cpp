/*
 * Collects changes from controls and from AddFDA, sends them in one call and reads back the
 * result. Update drives this: it commits the focused control, builds the parameters, calls, stores
 * the data lines and errors, and empties the queues. Controls are held as plain pointers in three
 * lists, so a control that goes away has to pass through ForgetControl. The filing mode is worked
 * out from the IENS values while the field data is written.
 */
#include "client/datadict/filer.h"

#include "client/broker/broker_ui.h"
#include "client/datadict/data_control.h"
#include "client/datadict/ddr_params.h"
#include "client/datadict/iens.h"
#include "client/datadict/view_hooks.h"

using namespace zepa::datadict;

namespace {

const QString kAddEntry = QStringLiteral("AddEntry");
const QString kEditEntry = QStringLiteral("EditEntry");

QString FieldDataLine(const QString& file, const QString& field, const QString& iens,
                      const QString& value) {
  return file + QLatin1Char('^') + field + QLatin1Char('^') + iens + QLatin1Char('^') + value;
}

}  // namespace

TFMFiler::TFMFiler(QObject* parent) : TFMAccess(parent) {}

void TFMFiler::NoteIENS(const QString& iens) {
  // Adding wins over editing: "+1," followed by "5," stays an add, while "5," followed by "+1,"
  // changes from edit to add.
  if (filingMode_ == kAddEntry) return;
  filingMode_ =
      iens.contains(QLatin1Char('?')) || iens.contains(QLatin1Char('+')) ? kAddEntry : kEditEntry;
}

void TFMFiler::AddProblem(const QString& text, TFMDataControl* control) {
  problems_.append({text, control});
}

void TFMFiler::Clear() {
  changed_.clear();
  problems_.clear();
  queued_.clear();
  RequestedIENs.clear();
  noChanges_ = true;
}

void TFMFiler::AddFDA(const QString& fileNumber, const QString& iens, const QString& fieldNumber,
                      const QString& value) {
  auto fda = std::make_unique<TFMFDAObj>();
  fda->FileNumber = fileNumber;
  fda->SetIENS(iens);
  fda->FieldNumber = fieldNumber;
  fda->Value = value;
  queued_.push_back(std::move(fda));
}

void TFMFiler::RegisterChange(TFMDataControl* control) {
  // A control is listed once however often it reports, so it yields one numbered entry, with the
  // values it holds when the call is built.
  if (!changed_.contains(control)) changed_.append(control);
  noChanges_ = false;
}

void TFMFiler::UnregisterChange(TFMDataControl* control) {
  changed_.removeAll(control);
}

void TFMFiler::UnbindControl(TFMDataControl* control) {
  bound_.removeAll(control);
}

void TFMFiler::BindControl(TFMDataControl* control) {
  if (!bound_.contains(control)) bound_.append(control);
}

void TFMFiler::ForgetControl(TFMDataControl* control) {
  UnbindControl(control);
  UnregisterChange(control);
  problems_.removeIf([control](const Problem& p) { return p.control == control; });
}

bool TFMFiler::CheckRequired() {
  problems_.clear();
  // A control can be both changed and bound; this list keeps it from being reported twice. Changed
  // controls are checked first and so head the problem list.
  QList<TFMDataControl*> visited;
  auto check = [&](TFMDataControl* control) {
    if (visited.contains(control)) return;
    visited.append(control);
    if (control->RequiredSatisfied()) return;
    const QString name = control->FMDisplayName();
    AddProblem(name.isEmpty() ? QStringLiteral("<<<none defined>>") : name, control);
  };
  for (TFMDataControl* control : changed_) check(control);
  for (TFMDataControl* control : bound_) check(control);
  if (!problems_.isEmpty()) {
    if (FilerOptions & foProcessProblemList) ShowProblemList();
    // True means that something required is missing, not that the check passed.
    return true;
  }
  // All requirements are met now, so a problem window still open from an earlier check is closed.
  if (ProblemWindow && DataDictUi().closeProblemList) DataDictUi().closeProblemList(*this);
  return false;
}

void TFMFiler::ShowProblemList() {
  if (DataDictUi().showProblemList)
    DataDictUi().showProblemList(*this);
  else
    for (const Problem& p : problems_) qWarning("Data problem: %s", qUtf8Printable(p.text));
}

void TFMFiler::CommitFocusedControl() {
  // The control that has the focus may hold an edit it has not yet reported; committing it here
  // lets that edit count.
  if (TFMDataControl* focused = FocusedControl(parent())) focused->Commit();
}

bool TFMFiler::HasChanges() {
  // Asking has a side effect: the commit may add the focused control to the changes.
  CommitFocusedControl();
  return !queued_.empty() || !changed_.isEmpty();
}

void TFMFiler::WriteFieldData(ListParam& lines) {
  int n = 0;
  for (TFMDataControl* control : changed_) {
    // One numbering runs through controls and queued entries: after two controls the first queued
    // entry gets 3.
    const QString number = QString::number(++n);
    if (std::optional<QStringList> text = control->WordProcessingLines()) {
      // For word-processing text the value names where the lines are. As entry 2 it is
      // "DDRROOT(2)", and the lines follow under 2,1 and 2,2.
      lines.SetBare(number, FieldDataLine(control->FMFile, control->FMField, control->IENS(),
                                          QStringLiteral("DDRROOT(") + number + QLatin1Char(')')));
      // Empty text still sends one empty line, so the node the value refers to has a first line.
      if (text->isEmpty()) text->append(QString());
      for (int k = 0; k < text->size(); ++k)
        lines.SetBare(number + QLatin1Char(',') + QString::number(k + 1), text->at(k));
    } else {
      lines.SetBare(number, FieldDataLine(control->FMFile, control->FMField, control->IENS(),
                                          control->InternalValue));
    }
    NoteIENS(control->IENS());
  }
  for (const auto& fda : queued_) {
    // Skipped before the number is raised, so the numbering has no gap.
    if (fda->FileNumber.isEmpty()) continue;
    lines.SetBare(QString::number(++n),
                  FieldDataLine(fda->FileNumber, fda->FieldNumber, fda->IENS(), fda->Value));
    NoteIENS(fda->IENS());
  }
}

bool TFMFiler::Update() {
  CommitFocusedControl();
  // Nothing to file, or a filer that is not editable, counts as success without a call; in the
  // second case the queued changes stay.
  if (!HasChanges() || (FilerOptions & foNotEditable)) return true;
  // Errors of an earlier call have to go first, because the outcome below is judged by whether the
  // error list is empty.
  DiscardErrors();
  CheckBrokerLink();
  zepa::broker::BusyCursor busy;
  BuildParams();
  RPCBroker()->Call();
  const QStringList result = RPCBroker()->Results();
  ReadDataSection(result);
  ReadResultSections(result);
  const bool failed = !Errors().empty();
  // The queues are emptied after a failed call too, so another attempt needs its changes
  // registered again. The errors survive for the caller to show.
  Clear();
  return !failed;
}

void TFMFiler::BuildParams() {
  ResultLines.clear();
  ResultKeys.clear();
  TRPCBroker& broker = StartCall(QStringLiteral("DDR FILER"));
  ListParam lines(broker.Param()[1]);
  // Has to run before the mode and lock parameters are set, since NoteIENS settles filingMode_
  // during this walk.
  WriteFieldData(lines);
  TParamRecord& mode = broker.Param()[0];
  mode.setKind(TParamType::literal);
  mode.setValue(filingMode_ == kAddEntry    ? QStringLiteral("ADD")
                : filingMode_ == kEditEntry ? QStringLiteral("EDIT")
                                            : QString());
  TParamRecord& lock = broker.Param()[2];
  lock.setKind(TParamType::literal);
  // A lock is requested only for edits; for adds the parameter is sent empty even with ffLock.
  lock.setValue(filingMode_ == kEditEntry && (FilerFlags & ffLock) ? QStringLiteral("K")
                                                                   : QString());
  for (const QString& request : RequestedIENs)
    lines.Set(QStringLiteral("IENs"), Piece(request, 1), Piece(request, 2));
}

void TFMFiler::ReadDataSection(const QStringList& lines) {
  bool inData = false;
  for (const QString& line : lines) {
    // The error section is left to ReadResultSections; without this stop its lines would be stored
    // as data.
    if (line == QLatin1String("[BEGIN_diERRORS]")) break;
    if (inData) {
      ResultLines.append(line);
      // Appended together with the line, so the same index in both lists refers to the same
      // result.
      ResultKeys.append(Piece(line, 1));
    } else if (line == QLatin1String("[Data]")) {
      inData = true;
    }
  }
}

QString TFMFiler::NewIEN(const QString& key) const {
  for (const QString& line : ResultLines)
    if (Piece(line, 1) == key) return Piece(line, 2);
  return {};
}

void TFMFiler::RequestIEN(const QString& key, const QString& entryNumber) {
  const int plus = int(key.indexOf(QLatin1Char('+')));
  // Everything up to the first plus is dropped: "+1" and "?+1" both become "1". The 255-character
  // limit applies only to keys with a plus.
  const QString kept = plus < 0 ? key : key.mid(plus + 1).left(255);
  RequestedIENs.append(kept + QLatin1Char('^') + entryNumber);
}
