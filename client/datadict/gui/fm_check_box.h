// TFMCheckBox and TFMRadioButton: a check box or radio button whose checked state stands for
// an internal value (FMValueChecked; for the check box also FMValueUnchecked).
#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include "client/datadict/gui/widget_control.h"

class TFMCheckBox : public QCheckBox, public TFMWidgetControl {
  Q_OBJECT
 public:
  explicit TFMCheckBox(QWidget* parent = nullptr);

  QString FMValueChecked, FMValueUnchecked;

  void Fill(const TFMFieldObj& field) override;
  bool ValidateValue() override;
  void Commit() override;

 protected:
  void RecordEntryState() override { entryState_ = checkState(); }

 private:
  Qt::CheckState entryState_ = Qt::Unchecked;
};

class TFMRadioButton : public QRadioButton, public TFMWidgetControl {
  Q_OBJECT
 public:
  explicit TFMRadioButton(QWidget* parent = nullptr);

  QString FMValueChecked;

  void Fill(const TFMFieldObj& field) override;
  bool ValidateValue() override;
  void Commit() override;

 protected:
  void RecordEntryState() override { entryChecked_ = isChecked(); }

 private:
  bool entryChecked_ = false;
};
