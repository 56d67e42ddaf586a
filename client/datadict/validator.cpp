/*
 * Sends one field value to "DDR VALIDATOR" and reads the answer. Setup fills the properties,
 * Validate checks them, makes the call and has ReadDataSection collect the data lines before the
 * other result sections are read.
 */
#include "client/datadict/validator.h"

#include "client/datadict/ddr_params.h"
#include "client/datadict/iens.h"

TFMValidator::TFMValidator(QObject* parent) : TFMAccess(parent) {}

void TFMValidator::SetIENS(const QString& iens) {
  iens_ = NormalizeIENS(iens);
}

std::vector<TFMAccess::Required> TFMValidator::RequiredProperties() const {
  return {{FileNumber.isEmpty(), " File Number"}, {FieldNumber.isEmpty(), " Field Number"}};
}

void TFMValidator::Setup(const QString& fileNumber, const QString& iens, const QString& fieldNumber,
                         const QString& value) {
  // Clearing also drops the last ValidatedData, so an old answer cannot pass for the new value's.
  Clear();
  FileNumber = fileNumber;
  // Unlike SetIENS this adds no comma: "12" stays "12", so callers pass a normalized IENS.
  iens_ = iens;
  FieldNumber = fieldNumber;
  Value = value;
}

void TFMValidator::Clear() {
  FileNumber.clear();
  iens_.clear();
  FieldNumber.clear();
  Value.clear();
  ValidatedData.clear();
}

bool TFMValidator::Validate() {
  DiscardErrors();
  CheckBrokerLink();
  CheckRequiredProperties();
  TRPCBroker& broker = StartCall(QStringLiteral("DDR VALIDATOR"));
  broker.Param()[0].setValue(QStringLiteral(".DDR"));
  zepa::datadict::ListParam p(broker.Param()[0]);
  p.Set(QStringLiteral("FILE"), FileNumber);
  p.Set(QStringLiteral("IENS"), iens_);
  p.Set(QStringLiteral("FIELD"), FieldNumber);
  p.Set(QStringLiteral("VALUE"), Value);
  broker.Call();
  const QStringList lines = broker.Results();
  ReadDataSection(lines);
  ReadResultSections(lines);
  // No data line at all is no acceptance either.
  return !ValidatedData.isEmpty() && ValidatedData.first() != QLatin1String("^");
}

void TFMValidator::ReadDataSection(const QStringList& lines) {
  ValidatedData.clear();
  bool inData = false;
  for (const QString& line : lines) {
    // Errors end the data; without this test their lines would be appended as values.
    if (line == QLatin1String("[BEGIN_diERRORS]")) break;
    if (inData)
      ValidatedData.append(line);
    else if (line == QLatin1String("[Data]"))
      inData = true;
  }
}
