// TFMRadioGroup: a group of radio buttons whose items stand for the internal codes of a field
// (FMInternalCodes, by position).
#pragma once

#include "client/datadict/gui/widget_control.h"
#include "client/ui/radio_group.h"

class TFMRadioGroup : public zepa::ui::RadioGroup, public TFMWidgetControl {
  Q_OBJECT
 public:
  explicit TFMRadioGroup(QWidget* parent = nullptr);

  const QStringList& FMInternalCodes() const { return codes_; }
  void SetFMInternalCodes(const QStringList& codes) { codes_ = codes; }

  void Fill(const TFMFieldObj& field) override;
  bool ValidateValue() override;
  void Commit() override;
  // The focus to the selected item's button, or to the first one when none is selected.
  void FocusItem();

 protected:
  void RecordEntryState() override { entryIndex_ = itemIndex(); }

 private:
  QStringList codes_;
  int entryIndex_ = -1;
};
