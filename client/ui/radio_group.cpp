/*
 * Keeps the radio buttons in a button group whose ids are the item indexes, so the group itself
 * holds the choice. User clicks and setItemIndex both report through the group's toggle signal,
 * except for clearing the choice.
 */
#include "client/ui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zepa::ui {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  new QVBoxLayout(this);
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    // Moving the choice toggles two buttons; passing on only the one switched on gives one signal
    // per change.
    if (on) emit itemIndexChanged(id);
  });
}

void RadioGroup::setItems(const QStringList& items) {
  for (auto* b : group_->buttons()) delete b;
  items_ = items;
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    // Names derive from the group's object name, so that must be set before the items.
    b->setObjectName(objectName() + QString::number(i));
    group_->addButton(b, i);
    layout()->addWidget(b);
  }
}

int RadioGroup::itemIndex() const {
  return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
  if (auto* b = button(index)) {
    b->setChecked(true);
  } else if (auto* checked = group_->checkedButton()) {
    // An exclusive group keeps one button checked; let go of it to choose none.
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
    // The toggle handler ignores buttons going off, so clearing is announced here.
    emit itemIndexChanged(-1);
  }
}

QRadioButton* RadioGroup::button(int index) const {
  return qobject_cast<QRadioButton*>(group_->button(index));
}

}  // namespace zepa::ui
