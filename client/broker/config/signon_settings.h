// The look of the sign-on window, kept under "Software\Orvik\Signon" in the machine store.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace zepa::settings {

inline const QString kSignonPos = QStringLiteral("SignonPos");
inline const QString kSignonSiz = QStringLiteral("SignonSiz");
inline const QString kIntroBackClr = QStringLiteral("IntroBackClr");
inline const QString kIntroTextFont = QStringLiteral("IntroTextFont");
inline const QString kIntroTextStyle = QStringLiteral("IntroTextStyle");

inline constexpr int kSignonWidth = 631;
inline constexpr int kSignonHeight = 467;

// Position and size choices.
enum Placement { kPlaceDefault = 0, kPlaceCurrent = 1, kPlaceRemember = 2 };
// Intro background choices.
enum Background { kCream = 0, kWhite = 1 };

struct SignonLook {
  int positionChoice = kPlaceDefault;  // centre, current or remember
  std::optional<QPoint> position;      // left and top, when stored with the choice
  int sizeChoice = kPlaceDefault;      // normal, current or remember
  std::optional<QSize> size;           // width and height, when stored with the choice
  int background = kCream;
  QString fontName = QStringLiteral("Courier New");
  int fontSize = 8;
  QString fontStyle;  // "B", "I", "U", "S" for bold, italic, underline, strike-out
};

// Reads the five values, writing the missing ones back with their defaults. A choice that cannot
// be read falls back to its default.
SignonLook ReadSignonLook();

// The text of a choice: the number alone, or with its two values ("1^top^left").
QString ChoiceText(int choice);
QString ChoiceText(int choice, int first, int second);

// The style letters for the font flags, in the order B, I, U, S; "R" for none of them.
QString StyleLetters(bool bold, bool italic, bool underline, bool strikeOut);
// Whether the style letters ask for the flag; an empty style means bold alone.
bool StyleHas(const QString& style, QChar letter);

}  // namespace zepa::settings
