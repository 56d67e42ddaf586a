// TFMListBox: a single-selection list box whose items come from a lister; the chosen entry's
// IEN is the field's internal value.
#pragma once

#include <QListWidget>
#include <QPointer>

#include "client/datadict/gui/widget_control.h"
#include "client/datadict/lister.h"

class TFMListBox : public QListWidget, public TFMWidgetControl {
  Q_OBJECT
 public:
  explicit TFMListBox(QWidget* parent = nullptr);

  TFMLister* FMLister() const { return lister_; }
  void SetFMLister(TFMLister* lister) { lister_ = lister; }
  bool Sorted() const { return isSortingEnabled(); }
  // Sorts the items and keeps the lister's records in item order.
  void SetSorted(bool sorted);

  void Fill(const TFMFieldObj& field) override;
  bool ValidateValue() override;
  void Commit() override;
  void LoadList();
  void LoadMore();
  TFMRecordPtr SelectedRecord() const;
  void SyncListerOrder();
  int SelectedIndex() const;  // -1 when nothing is selected

 protected:
  void RecordEntryState() override { entryIndex_ = SelectedIndex(); }

 private:
  void Select(int index);

  QPointer<TFMLister> lister_;
  int entryIndex_ = -1;
};
