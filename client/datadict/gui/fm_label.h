// TFMLabel: a label showing one field. The user never enters it; program code sets its values
// and reports it to the filer.
#pragma once

#include <QLabel>

#include "client/datadict/gui/widget_control.h"

class TFMLabel : public QLabel, public TFMWidgetControl {
  Q_OBJECT
 public:
  explicit TFMLabel(QWidget* parent = nullptr);

  void Fill(const TFMFieldObj& field) override;
  bool ValidateValue() override;
  void Commit() override {}

 protected:
  void RecordEntryState() override {}
};
