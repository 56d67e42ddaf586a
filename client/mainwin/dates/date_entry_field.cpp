/*
 * Edits a date as masked text: the line edit's text is the only store of the date, and date()
 * parses it anew on each call. Stepping parses the text, changes the part under the caret and
 * writes the whole date back. Focus handling keeps the text from entry, so that leaving the field
 * can either normalise what was typed or restore the earlier text. Each text change, whatever its
 * source, is passed on as changed().
 */
#include "client/mainwin/dates/date_entry_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace zepa::mainwin {
namespace {

const QString kFormat = QStringLiteral("MM/dd/yyyy");

// Years typed with two digits fall in 1950 to 2049.
int FourDigitYear(int twoDigits) {
  // 49 gives 2049 and 50 gives 1950.
  return twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits;
}

// n steps around the values 1..count.
int Wrapped(int value, int steps, int count) {
  // The remainder of a negative number is negative in C++, hence the added count. One step down
  // from 1 of 12 gives -1, then 11, then 12; one step up from 12 gives 0, then 1.
  return ((value - 1 + steps) % count + count) % count + 1;
}

}  // namespace

DateEntryField::DateEntryField(QWidget* parent) : QAbstractSpinBox(parent) {
  lineEdit()->setInputMask(QStringLiteral("99/99/9999"));
  lineEdit()->setMaxLength(10);
  // Mouse events over the text go to the line edit, not to this widget, so double clicks have to
  // be caught through a filter.
  lineEdit()->installEventFilter(this);
  setWrapping(true);
  setAccelerated(true);
  connect(lineEdit(), &QLineEdit::textChanged, this, &DateEntryField::changed);
}

QDate DateEntryField::Parse(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('/'));
  if (parts.size() != 3) return {};
  bool okMonth = false, okDay = false, okYear = false;
  const int month = parts[0].trimmed().toInt(&okMonth);
  const int day = parts[1].trimmed().toInt(&okDay);
  const QString yearText = parts[2].trimmed();
  int year = yearText.toInt(&okYear);
  if (!okMonth || !okDay || !okYear) return {};
  // Only two or four year digits are accepted: "12/31/99" becomes 12/31/1999, while a year of one
  // or three digits gives an invalid date.
  if (yearText.size() == 2)
    year = FourDigitYear(year);
  else if (yearText.size() != 4)
    return {};
  // An impossible day such as 02/30 comes out as an invalid QDate, so callers need just the one
  // isValid() test.
  return QDate(year, month, day);
}

QString DateEntryField::enteredText() const {
  const QString t = lineEdit()->text();
  // The mask's separators remain in the text even when no digit is typed, so an empty field reads
  // "//".
  return t == QLatin1String("//") ? QString() : t;
}

QDate DateEntryField::date() const {
  return Parse(enteredText());
}

void DateEntryField::setDate(const QDate& date) {
  lineEdit()->setText(date.isValid() ? date.toString(kFormat) : QString());
}

QAbstractSpinBox::StepEnabled DateEntryField::stepEnabled() const {
  return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void DateEntryField::stepBy(int steps) {
  // Read before setDate replaces the text and with it the caret position. Positions 0 to 2 mean
  // the month, 3 to 5 the day, and the rest the year.
  const int caret = lineEdit()->cursorPosition();
  QDate d = date();
  if (!d.isValid()) {
    // Without a valid date there is nothing to step from, so a step in either direction fills in
    // today.
    setDate(QDate::currentDate());
  } else if (caret < 3) {
    const QDate first(d.year(), Wrapped(d.month(), steps, 12), 1);
    // The day is cut to the new month's length: 01/31 stepped up gives 02/28, or 02/29 in a leap
    // year. The year stays the same even when the month wraps.
    setDate(QDate(first.year(), first.month(), std::min(d.day(), first.daysInMonth())));
  } else if (caret < 6) {
    setDate(QDate(d.year(), d.month(), Wrapped(d.day(), steps, d.daysInMonth())));
  } else {
    // The year stops at its limits instead of wrapping; 02/29/2024 stepped up becomes 02/28/2025.
    const int year = std::clamp(d.year() + steps, 1, 9999);
    const QDate first(year, d.month(), 1);
    setDate(QDate(year, d.month(), std::min(d.day(), first.daysInMonth())));
  }
  // Putting the caret back lets repeated steps act on the same part of the date.
  lineEdit()->setCursorPosition(caret);
}

QSize DateEntryField::sizeHint() const {
  ensurePolished();
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")),
                   lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize DateEntryField::minimumSizeHint() const {
  return sizeHint();
}

void DateEntryField::focusInEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusInEvent(event);
  entryText_ = enteredText();
  lineEdit()->selectAll();
}

// Typed text such as "1/5/99" is rewritten as 01/05/1999, and an emptied field is left empty. This
// comes before the base class call, which emits editingFinished, so listeners see the settled
// text.
void DateEntryField::focusOutEvent(QFocusEvent* event) {
  const QString typed = enteredText();
  if (!typed.isEmpty()) {
    const QDate d = Parse(typed);
    if (d.isValid()) {
      setDate(d);
    } else {
      QApplication::beep();
      lineEdit()->setText(entryText_);
    }
  }
  QAbstractSpinBox::focusOutEvent(event);
}

void DateEntryField::keyPressEvent(QKeyEvent* event) {
  const QString before = lineEdit()->text();
  const int caret = lineEdit()->cursorPosition();
  QAbstractSpinBox::keyPressEvent(event);
  const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // A key counts as rejected only if neither text nor caret moved; typing the same digit over
  // itself advances the caret and stays silent.
  if (typing && lineEdit()->text() == before && lineEdit()->cursorPosition() == caret)
    QApplication::beep();
}

bool DateEntryField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
    emit doubleClicked();
    // Consuming the event keeps the line edit from selecting a word on the double click.
    return true;
  }
  return QAbstractSpinBox::eventFilter(watched, event);
}

}  // namespace zepa::mainwin
