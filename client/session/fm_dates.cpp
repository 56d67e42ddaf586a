/*
 * Converts dates between text, server and Qt forms by cutting fixed character positions.
 * Conversions that yield Qt dates pass through Number and MakeDate, which raise EConvertError on
 * bad parts. FMDateToText and TextDateToFM instead carry month and day over unchecked, so callers
 * needing a real date must use the checking routes. The functions share only constants.
 */
#include "client/session/fm_dates.h"

#include <QStringList>
#include <QTime>

#include "client/session/convert_error.h"

namespace zepa::session {
namespace {

const QDate kPickerBase(1600, 1, 1);
const QStringList kMonths =
    QStringLiteral("JAN^FEB^MAR^APR^MAY^JUN^JUL^AUG^SEP^OCT^NOV^DEC").split(QLatin1Char('^'));

[[noreturn]] void Fail(const QString& message) {
  throw EConvertError(message.toStdString());
}

// An empty text fails as well, which is how CheckedTextDateToFM catches a missing part.
int Number(const QString& text) {
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok) Fail(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return n;
}

QString TwoDigits(int n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QDate MakeDate(int year, int month, int day) {
  const QDate d(year, month, day);
  if (!d.isValid())
    Fail(QStringLiteral("%1/%2/%3 is not a valid date").arg(month).arg(day).arg(year));
  return d;
}

}  // namespace

QString FMDateToText(const QString& fmDate) {
  if (fmDate.isEmpty()) return {};
  // The first digit plus 17 gives the century: 3240105 becomes 01/05/2024. A day of 00 passes
  // through here, whereas FMDateToDate rejects it.
  return fmDate.mid(3, 2) + QLatin1Char('/') + fmDate.mid(5, 2) + QLatin1Char('/') +
         QString::number(fmDate.at(0).digitValue() + 17) + fmDate.mid(1, 2);
}

QDate FMDateToDate(const QString& fmDate) {
  if (fmDate.isEmpty()) Fail(QStringLiteral("An empty date is not a valid date"));
  return MakeDate(1700 + 100 * Number(fmDate.left(1)) + Number(fmDate.mid(1, 2)),
                  Number(fmDate.mid(3, 2)), Number(fmDate.mid(5, 2)));
}

QDateTime FMDateToDateTime(const QString& fmDate, bool withTime) {
  const QDate date = FMDateToDate(fmDate);
  if (!withTime) return QDateTime(date, QTime(0, 0));
  // Skips the seven date digits and the point, then pads on the right, because trailing zeros may
  // be absent: "093" becomes "093000", or 09:30:00. Digits past the sixth are cut.
  const QString hhmmss = fmDate.mid(8).leftJustified(6, QLatin1Char('0'), true);
  const QTime time(Number(hhmmss.left(2)), Number(hhmmss.mid(2, 2)), Number(hhmmss.mid(4, 2)));
  if (!time.isValid()) Fail(QStringLiteral("'%1' is not a valid time").arg(fmDate.mid(8)));
  return QDateTime(date, time);
}

QString DateTimeToFM(bool withTime, const QDateTime& value) {
  if (!value.isValid() || !(value > QDateTime(DateZero(), QTime(0, 0)))) return {};
  const QDate d = value.date();
  // For 1999 the century digit is 19 - 17 = 2, so January 5, 1999 gives 2990105.
  QString out = QString::number(d.year() / 100 - 17) + TwoDigits(d.year() % 100) +
                TwoDigits(d.month()) + TwoDigits(d.day());
  if (withTime) {
    const QTime t = value.time();
    out += QLatin1Char('.') + TwoDigits(t.hour()) + TwoDigits(t.minute()) + TwoDigits(t.second());
  }
  return out;
}

QString DateToFM(const QDate& value) {
  return DateTimeToFM(false, QDateTime(value, QTime(0, 0)));
}

QString TextDateToFM(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('/'));
  const QString month = parts.value(0), day = parts.value(1), year = parts.value(2);
  // A leading 2 stands for 1900 (1700 + 200), so 01/05/99 gives 2990105.
  if (year.size() == 2) return QLatin1Char('2') + year + month + day;
  return QString::number(Number(year.left(2)) - 17) + year.right(2) + month + day;
}

QString CheckedTextDateToFM(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('/'));
  for (int i = 0; i < 3; ++i) Number(parts.value(i));
  return TextDateToFM(text);
}

QString ExternalDateToFM(const QString& text) {
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString day = words.value(1).section(QLatin1Char(','), 0, 0);
  const QString year = words.value(2);
  if (day.isEmpty() || year.isEmpty()) return {};
  // indexOf gives -1 for an unknown word, so 0 after the addition means no such month.
  const int month = kMonths.indexOf(words.value(0).toUpper()) + 1;
  if (month == 0) Fail(QStringLiteral("'%1' is not a month").arg(words.value(0)));
  // MakeDate rejects impossible days such as February 30. The detour through MM/dd/yyyy supplies
  // the leading zeros that TextDateToFM does not add: "Jan 5, 1999" becomes 01/05/1999, then
  // 2990105.
  return TextDateToFM(MakeDate(Number(year), month, Number(day)).toString(u"MM/dd/yyyy"));
}

QDate DateZero() {
  return QDate(1899, 12, 30);
}

int DateToPickerDay(const QDate& date) {
  // The date zero is tested first because it is a valid date and would otherwise get an ordinary
  // day number. January 1, 1600 itself is day 0.
  if (!date.isValid() || date == DateZero()) return -1;
  return int(kPickerBase.daysTo(date));
}

QDate PickerDayToDate(int day) {
  return day == -1 ? DateZero() : kPickerBase.addDays(day);
}

}  // namespace zepa::session
