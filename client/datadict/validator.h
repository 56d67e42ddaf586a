// TFMValidator: asks the server whether a value is valid for a field ("DDR VALIDATOR") and
// returns its internal and external forms.
#pragma once

#include "client/datadict/access.h"

class TFMValidator : public TFMAccess {
  Q_OBJECT
 public:
  explicit TFMValidator(QObject* parent = nullptr);

  QString FileNumber;
  const QString& IENS() const { return iens_; }
  virtual void SetIENS(const QString& iens);  // normalized
  QString FieldNumber;
  QString Value;

  // The data lines of the last validation: line 0 the internal value, line 1 the external one.
  QStringList ValidatedData;

  // Clear, then the four properties; the IENS is taken as it is.
  virtual void Setup(const QString& fileNumber, const QString& iens, const QString& fieldNumber,
                     const QString& value);
  // True when the server accepts the value.
  virtual bool Validate();
  virtual void Clear();
  virtual void ReadDataSection(const QStringList& lines);

 protected:
  std::vector<Required> RequiredProperties() const override;

 private:
  QString iens_;
};
