// TFMComboBox: a combo box whose items come from a lister; the chosen entry's IEN is the
// field's internal value. An editable one accepts a typed item text, and "@" to delete.
#pragma once

#include <QComboBox>
#include <QPointer>

#include "client/datadict/gui/widget_control.h"
#include "client/datadict/lister.h"

class TFMComboBox : public QComboBox, public TFMWidgetControl {
  Q_OBJECT
 public:
  explicit TFMComboBox(QWidget* parent = nullptr);

  TFMLister* FMLister() const { return lister_; }
  void SetFMLister(TFMLister* lister) { lister_ = lister; }
  bool Sorted() const { return sorted_; }
  // Sorts the items and keeps the lister's records in item order.
  void SetSorted(bool sorted);

  void Fill(const TFMFieldObj& field) override;
  bool ValidateValue() override;
  void Commit() override;
  virtual void LoadList();
  virtual void LoadMore();
  TFMRecordPtr SelectedRecord() const;
  void SyncListerOrder();
  // The selected item; in an editable box only while the text is that item's text.
  int SelectedIndex() const;
  // Selects the item whose text equals the text when nothing is selected.
  void SelectTypedItem();

 protected:
  void RecordEntryState() override { entryIndex_ = SelectedIndex(); }
  // Change tracking of the plain combo box.
  virtual void TextOrSelectionChanged();
  void SortIfSorted();
  // Shows the held value again: the external value as text, or the held entry's item.
  void ShowHeldValue();

  QPointer<TFMLister> lister_;

 private:
  bool sorted_ = false;
  bool clearing_ = false;
  int entryIndex_ = -1;
};
