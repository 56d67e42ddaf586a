// TFMMemo: a plain-text memo bound to a word-processing field, shown line by line or as
// running text.
#pragma once

#include <QPlainTextEdit>

#include "client/datadict/gui/widget_control.h"

enum TFMMemoStyle { msWrapped, msByLines };

class TFMMemo : public QPlainTextEdit, public TFMWidgetControl {
  Q_OBJECT
 public:
  explicit TFMMemo(QWidget* parent = nullptr);

  TFMMemoStyle FMMemoStyle = msWrapped;

  void Fill(const TFMFieldObj& field) override;
  bool RequiredSatisfied() const override;
  bool ValidateValue() override { return false; }  // a memo has no validator
  void Commit() override;
  // The memo's lines, none when it is empty.
  std::optional<QStringList> WordProcessingLines() const override;

 protected:
  void RecordEntryState() override {}

 private:
  bool filling_ = false;
};
