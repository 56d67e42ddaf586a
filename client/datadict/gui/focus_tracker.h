// Tells a data-aware control when the focus enters it (or one of its children) and when it
// leaves for another widget of the same window. Focus that goes to another window (a message
// box, a drop-down list, another application) and comes back is neither.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusTracker : public QObject {
  Q_OBJECT
 public:
  explicit FocusTracker(QWidget& watched);

  bool inside() const { return inside_; }

 signals:
  void entered();
  void left();

 private:
  void focusChanged(QWidget* old, QWidget* now);
  bool contains(const QWidget* w) const;

  QWidget& watched_;
  bool inside_ = false;
};
