// TFMEdit: a line edit bound to one field. Leaving it validates a changed text with the server
// and reports the validated value to the filer.
#pragma once

#include <QLineEdit>

#include "client/datadict/gui/widget_control.h"

class TFMEdit : public QLineEdit, public TFMWidgetControl {
  Q_OBJECT
 public:
  explicit TFMEdit(QWidget* parent = nullptr);

  void Fill(const TFMFieldObj& field) override;
  bool ValidateValue() override;
  void Commit() override;
  // Sets the text as program code does; a changed value is then committed as on leaving.
  void SetTextFromCode(const QString& text);
  const QString& EntryText() const { return entryText_; }

 protected:
  void RecordEntryState() override { entryText_ = text(); }

 private:
  void Revert();

  QString entryText_;
};
