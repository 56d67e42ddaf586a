// DateEntryField: a date typed as mm/dd/yyyy behind a mask, with spin buttons that step the
// month, day or year under the caret (wrapping within the month and the year). Two-digit years
// read with the epoch 1950 (1950 to 2049). The field may hold no date. Entering it selects its
// text; a rejected keystroke beeps, and so does leaving it with text that is no date, which then
// gives way to the date it held on entry.
#pragma once

#include <QAbstractSpinBox>
#include <QDate>

namespace zepa::mainwin {

class DateEntryField : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit DateEntryField(QWidget* parent = nullptr);

  // The date shown; invalid when the field holds no date or an unfinished one.
  QDate date() const;
  // Shows the date as mm/dd/yyyy; an invalid date empties the field.
  void setDate(const QDate& date);
  // The typed text without the mask's blanks: "" when empty, else as typed ("12/31/99").
  QString enteredText() const;

  void stepBy(int steps) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The date a typed text stands for, or an invalid date.
  static QDate Parse(const QString& text);

 signals:
  // The text changed, by typing, spinning or program code.
  void changed();
  void doubleClicked();

 protected:
  StepEnabled stepEnabled() const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString entryText_;
};

}  // namespace zepa::mainwin
