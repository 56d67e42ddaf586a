/*
 * Finds the empty entries in a caller's list of fields, paints them yellow and joins their names
 * into one message.
 */
#include "client/setup/required_fields.h"

#include <QPalette>
#include <QWidget>

namespace zepa::setup {

namespace {

constexpr int kLongMessage = 200;

}  // namespace

bool MarkEmptyFields(const QList<RequiredField>& fields, const QString& heading, QString& message) {
  QString list;
  for (const RequiredField& field : fields) {
    if (!field.text.isEmpty()) continue;
    SetFieldColours(*field.widget, Qt::yellow);
    // With heading "Missing:" and empty fields A and B the message becomes "Missing:\rA\rB".
    list += QLatin1Char('\r') + field.name;
  }
  if (list.isEmpty()) {
    message.clear();
    return false;
  }
  // The heading is not counted: 199 characters of names and separators are still listed, 200 are
  // not.
  message = list.size() >= kLongMessage
                ? QStringLiteral("Please check all edit fields to make sure they are complete.")
                : heading + list;
  return true;
}

bool AllFilled(const QList<RequiredField>& fields) {
  for (const RequiredField& field : fields)
    if (field.text.isEmpty()) return false;
  return true;
}

void SetFieldColours(QWidget& w, const QColor& background) {
  QPalette p = w.palette();
  p.setColor(QPalette::Base, background);
  p.setColor(QPalette::Text, Qt::black);
  w.setPalette(p);
}

}  // namespace zepa::setup
