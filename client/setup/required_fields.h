// The required fields of a setup window: which are empty, the message that names them, and the
// colours that mark them.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

namespace zepa::setup {

struct RequiredField {
  QWidget* widget;
  QString text;  // what the field shows
  QString name;  // its display name
};

// Colours the empty fields yellow. True when any is empty; `message` then names them under
// `heading`, or asks to check every field when the list grows long; otherwise it is cleared.
bool MarkEmptyFields(const QList<RequiredField>& fields, const QString& heading, QString& message);
bool AllFilled(const QList<RequiredField>& fields);
void SetFieldColours(QWidget& w, const QColor& background);

}  // namespace zepa::setup
