// TFMGets: reads chosen fields of one record ("DDR GETS ENTRY DATA") and fills the data-aware
// controls registered with it.
#pragma once

#include <QFlags>
#include <QList>

#include "client/datadict/access.h"
#include "common/dd_numbers.h"

class TFMDataControl;

enum TGetsFlag { gfExternal = 0x1, gfInternal = 0x2 };
Q_DECLARE_FLAGS(TGetsFlags, TGetsFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGetsFlags)

enum TGetsOption { goDDHelp = 0x1 };
Q_DECLARE_FLAGS(TGetsOptions, TGetsOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGetsOptions)

using TFMFieldList = std::vector<std::unique_ptr<TFMFieldObj>>;

class TFMGets : public TFMAccess {
  Q_OBJECT
 public:
  explicit TFMGets(QObject* parent = nullptr);

  QString FileNumber;
  const QString& IENS() const { return iens_; }
  virtual void SetIENS(const QString& iens);  // normalized
  QStringList FieldNumbers{zepa::dd_numbers::kNameField};
  TGetsFlags GetsFlags = gfExternal | gfInternal;  // when no control is bound
  TGetsOptions GetsOptions;

  // The field objects of the last read, in result order.
  const TFMFieldList& FieldList() const { return fields_; }
  const QList<TFMDataControl*>& BoundControls() const { return controls_; }

  virtual void GetData();
  virtual void FillControls();
  virtual void GetAndFill();
  // Fills every bound control from one value.
  virtual void FillAll(const QString& iens, const QString& internalValue,
                       const QString& externalValue);
  virtual void ClearControls();
  // Empties the controls and addresses them to `iens` ("+1" for a new record).
  virtual void PrepareNew(const QString& iens);
  virtual void SetControlsIENS(const QString& iens);
  virtual void RegisterControl(TFMDataControl* control, const QString& fieldNumber);
  virtual void UnregisterControl(TFMDataControl* control, const QString& fieldNumber);
  virtual void AddFieldNumber(const QString& fieldNumber);
  virtual void RemoveFieldNumber(const QString& fieldNumber);
  virtual TFMFieldObj* FieldObj(const QString& fieldNumber) const;

  virtual void BuildParams();
  // Empties FieldList and Errors, then reads the data section.
  virtual void ReadData(const QStringList& lines);
  virtual void ReadDataSection(const QStringList& lines);
  // Gives each bound control the help entry of its field.
  virtual void AttachHelp(const QStringList& lines);

 protected:
  std::vector<Required> RequiredProperties() const override;

 private:
  QString iens_;
  TFMFieldList fields_;
  QList<TFMDataControl*> controls_;  // not owned; controls leave when destroyed
};
