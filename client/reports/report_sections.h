// Reading the sectioned results of the report procedures: from a given line on, a line equal to
// one of the section names starts that section, whose lines run up to "$$END" (or the end of
// the result); lines outside sections are passed over.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zepa::reports {

inline const QString kEndMarker = QStringLiteral("$$END");

// Calls `line`(section, text) for every line inside one of `sections`.
void ReadSections(const QStringList& lines, int first, const QStringList& sections,
                  const std::function<void(const QString& section, const QString& text)>& line);

}  // namespace zepa::reports
