// Conversions between the server's internal dates (CYYMMDD, year = 1700 + 100 * C + YY, with an
// optional "." HHMMSS), the "mm/dd/yyyy" texts users see and type, Qt's date values and the day
// numbers of the date picker fields. Texts that do not convert raise zepa::session::EConvertError.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zepa::session {

// "MM/DD/YYYY" from the date's characters as they stand; empty for an empty date.
QString FMDateToText(const QString& fmDate);
// The date, and with `withTime` the time of its HHMMSS part (missing digits count as zero).
// An empty or impossible date raises EConvertError.
QDateTime FMDateToDateTime(const QString& fmDate, bool withTime);
QDate FMDateToDate(const QString& fmDate);

// The internal date of a value; "" when the value is not after the platform's date zero
// (December 30, 1899). With `withTime` all six time digits follow a ".".
QString DateTimeToFM(bool withTime, const QDateTime& value);
QString DateToFM(const QDate& value);

// "MM/DD/YY" or "MM/DD/YYYY": month and day as written, a two-digit year taken as 19YY.
QString TextDateToFM(const QString& text);
// The same, after checking that month, day and year each read as a number.
QString CheckedTextDateToFM(const QString& text);
// The server's external form "Jan 5, 1999" (a three-letter month, the day with a comma, the
// year); "" when the day or the year is missing.
QString ExternalDateToFM(const QString& text);

// The platform's date zero, the "no date" of the date fields.
QDate DateZero();
// Date picker day numbers count days from January 1, 1600; -1 is no date (the date zero).
int DateToPickerDay(const QDate& date);
QDate PickerDayToDate(int day);

}  // namespace zepa::session
