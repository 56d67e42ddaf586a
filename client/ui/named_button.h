// A push button with its object name, by which tests and help find it.
#pragma once

#include <QPushButton>
#include <QString>

namespace zepa::ui {

inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace zepa::ui
