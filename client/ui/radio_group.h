// A titled group of radio buttons chosen by index, as a settings window shows its choices.
// The buttons are made from `items`; `itemIndex` is -1 while none is chosen, and setting it to
// -1 chooses none.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace zepa::ui {

class RadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList items READ items WRITE setItems)
  Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

 public:
  explicit RadioGroup(QWidget* parent = nullptr);

  QStringList items() const { return items_; }
  void setItems(const QStringList& items);
  int itemIndex() const;
  void setItemIndex(int index);
  QRadioButton* button(int index) const;

 signals:
  void itemIndexChanged(int index);

 private:
  QStringList items_;
  QButtonGroup* group_;
};

}  // namespace zepa::ui
