/*
 * Converts between the sign-on look and the five texts that hold it. ReadSignonLook starts from
 * the defaults of SignonLook and replaces only the parts that parse, so one bad piece does not
 * spoil the rest. ChoiceText and StyleLetters build texts in the form that the reading side
 * expects.
 */
#include "client/broker/config/signon_settings.h"

#include <QStringList>

#include "client/broker/config/settings.h"

namespace zepa::settings {
namespace {

QString ReadSignon(const QString& name, const QString& fallback) {
  return Read(Root::Machine, kSignonKey, name, fallback);
}

// A choice 0 to `last`, or 0 when the text does not hold one.
int ChoiceOf(const QString& text, int last) {
  // toInt reports failure for empty text, so "" and "x" give 0, as does a number above the limit:
  // "7^10^20" with last 2 gives 0.
  bool ok = false;
  int choice = text.section(QLatin1Char('^'), 0, 0).toInt(&ok);
  return ok && choice >= 0 && choice <= last ? choice : 0;
}

// Pieces 2 and 3 as whole numbers, when both can be read.
std::optional<std::pair<int, int>> ValuesOf(const QString& text) {
  bool ok1 = false, ok2 = false;
  int a = text.section(QLatin1Char('^'), 1, 1).toInt(&ok1);
  int b = text.section(QLatin1Char('^'), 2, 2).toInt(&ok2);
  if (!ok1 || !ok2) return std::nullopt;
  return std::pair{a, b};
}

}  // namespace

SignonLook ReadSignonLook() {
  SignonLook look;
  QString pos = ReadSignon(kSignonPos, QStringLiteral("0"));
  look.positionChoice = ChoiceOf(pos, kPlaceRemember);
  // "2^120^300" parses to the pair 120, 300 and becomes the point x 300, y 120. Negative values
  // are kept, as a screen may lie left of or above the primary one.
  if (auto v = ValuesOf(pos)) look.position = QPoint(v->second, v->first);  // top^left
  QString siz = ReadSignon(kSignonSiz, QStringLiteral("0"));
  look.sizeChoice = ChoiceOf(siz, kPlaceRemember);
  // Both sides must be positive: "1^0^467" leaves the size unset while the choice stays 1.
  if (auto v = ValuesOf(siz); v && v->first > 0 && v->second > 0)
    look.size = QSize(v->first, v->second);
  look.background = ChoiceOf(ReadSignon(kIntroBackClr, QStringLiteral("0")), kWhite);
  QString font = ReadSignon(kIntroTextFont, QStringLiteral("Courier New^8"));
  QString name = font.section(QLatin1Char('^'), 0, 0).trimmed();
  // Name and size are checked separately: "Arial^x" gives Arial at the default size 8, and "^12"
  // gives Courier New at 12.
  if (!name.isEmpty()) look.fontName = name;
  bool ok = false;
  int size = font.section(QLatin1Char('^'), 1, 1).toInt(&ok);
  if (ok && size > 0) look.fontSize = size;
  look.fontStyle = ReadSignon(kIntroTextStyle, QString());
  return look;
}

QString ChoiceText(int choice) {
  return QString::number(choice);
}

QString ChoiceText(int choice, int first, int second) {
  return QStringList{QString::number(choice), QString::number(first), QString::number(second)}.join(
      QLatin1Char('^'));
}

QString StyleLetters(bool bold, bool italic, bool underline, bool strikeOut) {
  QString s;
  if (bold) s += QLatin1Char('B');
  if (italic) s += QLatin1Char('I');
  if (underline) s += QLatin1Char('U');
  if (strikeOut) s += QLatin1Char('S');
  // An empty style reads as bold, so a plain font is stored with a letter that asks for nothing.
  return s.isEmpty() ? QStringLiteral("R") : s;
}

bool StyleHas(const QString& style, QChar letter) {
  if (style.isEmpty()) return letter == QLatin1Char('B');
  // Letter case is ignored, so "bi" asks for bold and italic; "R" matches none of the four flags.
  return style.contains(letter, Qt::CaseInsensitive);
}

}  // namespace zepa::settings
