/*
 * Maps buttons to internal codes by position, so codes_ and the group's items must have the same
 * order. Fill turns a code into an index, and Commit turns the index back into a code and a
 * caption.
 */
#include "client/datadict/gui/fm_radio_group.h"

#include <QRadioButton>

TFMRadioGroup::TFMRadioGroup(QWidget* parent)
    : zepa::ui::RadioGroup(parent), TFMWidgetControl(static_cast<QWidget&>(*this)) {
  connect(this, &zepa::ui::RadioGroup::itemIndexChanged, this,
          [this](int index) { Modified = index != entryIndex_; });
}

void TFMRadioGroup::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  // An unknown code gives -1, which leaves no button selected.
  setItemIndex(int(codes_.indexOf(field.InternalValue)));
  StoreFilledValues(field);
}

bool TFMRadioGroup::ValidateValue() {
  const int index = itemIndex();
  return index >= 0 && ValidateWith(codes_.value(index));
}

void TFMRadioGroup::Commit() {
  if (!CommitWanted()) return;
  const int index = itemIndex();
  InternalValue = index < 0 ? QString() : codes_.value(index);
  ExternalValue = index < 0 ? QString() : items().value(index);
  ReportChange();
}

void TFMRadioGroup::FocusItem() {
  setFocus(Qt::OtherFocusReason);
  const int index = itemIndex();
  if (QRadioButton* b = button(index < 0 ? 0 : index)) {
    b->setFocus(Qt::OtherFocusReason);
    // Sets the selection again after the focus has moved. With no selection, the first button gets
    // the focus and the index is left alone.
    if (index >= 0) setItemIndex(index);
  }
}
