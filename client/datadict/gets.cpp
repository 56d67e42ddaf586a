/*
 * Asks the server for the chosen fields of one record, parses the answer into field objects and
 * passes these on to the registered controls. Registering a control also puts its field into
 * FieldNumbers, so the request covers what the controls show. GetData replaces the field objects
 * and FillControls then reads them, which is why GetAndFill runs the two in that order. The field
 * objects belong to this class, whereas the controls are only pointed to and must be unregistered
 * before they go away.
 */
#include "client/datadict/gets.h"

#include "client/datadict/data_control.h"
#include "client/datadict/ddr_params.h"
#include "client/datadict/iens.h"

using namespace zepa::datadict;

namespace {

const QString kEndData = QStringLiteral("[END_diDATA]");
const QString kBeginErrors = QStringLiteral("[BEGIN_diERRORS]");
const QString kBeginHelp = QStringLiteral("[BEGIN_diHELP]");
const QString kEndHelp = QStringLiteral("[END_diHELP]");

}  // namespace

TFMGets::TFMGets(QObject* parent) : TFMAccess(parent) {}

void TFMGets::SetIENS(const QString& iens) {
  iens_ = NormalizeIENS(iens);
}

std::vector<TFMAccess::Required> TFMGets::RequiredProperties() const {
  return {{FileNumber.isEmpty(), " File Number"}, {iens_.isEmpty(), " Record Number (IENS)"}};
}

void TFMGets::GetData() {
  DiscardErrors();
  CheckBrokerLink();
  BuildParams();
  RPCBroker()->Call();
  const QStringList lines = RPCBroker()->Results();
  // ReadData discards errors itself, so it must run before ReadResultSections, or what that call
  // collects would be lost.
  ReadData(lines);
  ReadResultSections(lines);
  if (GetsOptions & goDDHelp) AttachHelp(lines);
}

void TFMGets::BuildParams() {
  CheckRequiredProperties();
  TRPCBroker& broker = StartCall(QStringLiteral("DDR GETS ENTRY DATA"));
  ListParam p(broker.Param()[0]);
  p.Set(QStringLiteral("FILE"), FileNumber);
  p.Set(QStringLiteral("FIELDS"), FieldsValue(FieldNumbers));
  p.Set(QStringLiteral("IENS"), iens_);
  QString flags;
  // Bound controls are filled from a field object with both forms, so both are requested whatever
  // GetsFlags says. Without controls, GetsFlags decides, and FLAGS is left out when neither form
  // is set.
  if (!controls_.isEmpty()) {
    flags = QStringLiteral("IE");
  } else {
    if (GetsFlags & gfInternal) flags += QLatin1Char('I');
    if (GetsFlags & gfExternal) flags += QLatin1Char('E');
  }
  if (!flags.isEmpty()) p.Set(QStringLiteral("FLAGS"), flags);
  p.Set(QStringLiteral("OPTIONS"),
        (GetsOptions & goDDHelp) ? QStringLiteral("U?") : QStringLiteral("U"));
}

void TFMGets::ReadData(const QStringList& lines) {
  fields_.clear();
  DiscardErrors();
  ReadDataSection(lines);
}

void TFMGets::ReadDataSection(const QStringList& lines) {
  const int last = int(lines.size()) - 1;
  // Steps to the following line and returns it. At the end of the list it returns an empty string
  // and stays put, so a cut-off answer gives empty values instead of an index out of range.
  auto next = [&](int& at) { return at < last ? lines[++at] : QString(); };
  for (int at = 1; at <= last; ++at) {
    const QString& header = lines[at];
    if (header == kEndData || header == kBeginErrors || header == kBeginHelp) break;
    auto field = std::make_unique<TFMFieldObj>();
    field->SetIENS(Piece(header, 2));
    field->FieldNumber = Piece(header, 3);
    const QString flags = Piece(header, 4);
    if (flags.contains(QLatin1Char('W'))) {
      const int count = PieceCountValue(header, 5);
      for (int k = 0; k < count && at < last; ++k) field->WPText.append(lines[++at]);
    } else if (flags.contains(QLatin1Char('B'))) {
      // The external value comes first and the internal one second; swapping these calls would
      // swap the two forms.
      field->ExternalValue = next(at);
      field->InternalValue = next(at);
    } else if (flags.contains(QLatin1Char('E'))) {
      // One form asked for: its single value line.
      field->ExternalValue = next(at);
    } else if (flags.contains(QLatin1Char('I'))) {
      field->InternalValue = next(at);
    }
    fields_.push_back(std::move(field));
  }
}

void TFMGets::AttachHelp(const QStringList& lines) {
  const int begin = int(lines.indexOf(kBeginHelp));
  if (begin < 0) return;
  int end = int(lines.indexOf(kEndHelp, begin));
  // Without an end marker the search runs to the last line.
  if (end < 0) end = int(lines.size());
  for (TFMDataControl* control : controls_) {
    const QString key =
        control->FMFile + QLatin1Char('^') + control->FMField + QStringLiteral("^?");
    for (int at = begin + 1; at < end; ++at) {
      if (!lines[at].contains(key)) continue;
      control->HelpObject = ReadHelpEntry(lines, at, lines[at]);
      // The first matching line wins; a control with no match keeps the HelpObject it had.
      break;
    }
  }
}

void TFMGets::FillControls() {
  // A control whose field is not in the answer is skipped and keeps its present value.
  for (TFMDataControl* control : controls_)
    if (const TFMFieldObj* field = FieldObj(control->FMField)) control->Fill(*field);
}

void TFMGets::GetAndFill() {
  GetData();
  FillControls();
}

void TFMGets::FillAll(const QString& iens, const QString& internalValue,
                      const QString& externalValue) {
  TFMFieldObj value;
  value.SetIENS(iens);
  value.InternalValue = internalValue;
  value.ExternalValue = externalValue;
  for (TFMDataControl* control : controls_) control->Fill(value);
}

void TFMGets::ClearControls() {
  FillAll({}, {}, {});
}

void TFMGets::PrepareNew(const QString& iens) {
  // Clearing fills the controls with an empty IENS, so the new address has to be set afterwards.
  ClearControls();
  SetControlsIENS(iens);
}

void TFMGets::SetControlsIENS(const QString& iens) {
  for (TFMDataControl* control : controls_) control->SetIENS(iens);
}

void TFMGets::RegisterControl(TFMDataControl* control, const QString& fieldNumber) {
  if (!controls_.contains(control)) controls_.append(control);
  AddFieldNumber(fieldNumber);
}

void TFMGets::UnregisterControl(TFMDataControl* control, const QString& fieldNumber) {
  // The control leaves the list first, otherwise the loop below would find it and keep its own
  // field number.
  controls_.removeAll(control);
  // Another control may still show the same field; its number stays then.
  for (const TFMDataControl* other : controls_)
    if (other->FMField == fieldNumber) return;
  RemoveFieldNumber(fieldNumber);
}

void TFMGets::AddFieldNumber(const QString& fieldNumber) {
  if (!FieldNumbers.contains(fieldNumber)) FieldNumbers.append(fieldNumber);
}

void TFMGets::RemoveFieldNumber(const QString& fieldNumber) {
  FieldNumbers.removeAll(fieldNumber);
}

// Returns the first match or null. The object stays owned by fields_, so the pointer is good only
// until the next ReadData.
TFMFieldObj* TFMGets::FieldObj(const QString& fieldNumber) const {
  for (const auto& field : fields_)
    if (field->FieldNumber == fieldNumber) return field.get();
  return nullptr;
}
