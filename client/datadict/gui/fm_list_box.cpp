/*
 * Binds the selected row of a list to a field through the record each item carries. Fill finds the
 * row by the position of the IEN in the lister's RecordList, so records and items must stand in
 * the same order. Commit reads the selected item's own record and reports the change.
 */
#include "client/datadict/gui/fm_list_box.h"

#include "client/datadict/gui/item_targets.h"

using namespace zepa::datadict;

TFMListBox::TFMListBox(QWidget* parent)
    : QListWidget(parent), TFMWidgetControl(static_cast<QWidget&>(*this)) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemSelectionChanged, this,
          [this] { Modified = SelectedIndex() != entryIndex_; });
}

void TFMListBox::SetSorted(bool sorted) {
  setSortingEnabled(sorted);
  if (sorted) {
    sortItems();
    SyncListerOrder();
  }
}

int TFMListBox::SelectedIndex() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

// An index out of range, such as the -1 for an IEN that is not listed, clears the selection.
void TFMListBox::Select(int index) {
  if (index < 0 || index >= count())
    clearSelection();
  else
    setCurrentRow(index);
}

void TFMListBox::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  if (lister_) {
    // Sorted items may stand in another order than the fetched records. If B and A were fetched,
    // the rows are A and B, and B's record index 0 would select A.
    if (Sorted()) SyncListerOrder();
    Select(lister_->RecordList.IndexOf(field.InternalValue));
  }
  StoreFilledValues(field);
}

bool TFMListBox::ValidateValue() {
  return ValidateWith(ExternalValue);
}

void TFMListBox::Commit() {
  if (!CommitWanted()) return;
  // With nothing selected, the record passed here is null.
  TakeRecordValues(SelectedRecord().get());
  ReportChange();
}

void TFMListBox::LoadList() {
  ListWidgetTarget target(*this);
  if (lister_) lister_->FetchList(&target);
}

void TFMListBox::LoadMore() {
  ListWidgetTarget target(*this);
  if (lister_) lister_->FetchMore(&target);
}

TFMRecordPtr TFMListBox::SelectedRecord() const {
  const int index = SelectedIndex();
  return index < 0 ? nullptr : ItemRecord(item(index));
}

// Rebuilds RecordList from the items, so an item without a record has no place in it.
void TFMListBox::SyncListerOrder() {
  if (Sorted() && lister_) lister_->RecordList = ItemRecords(*this);
}
