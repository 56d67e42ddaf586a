/*
 * Splits a result into named sections with one piece of state, the open section's name, which is
 * empty between sections.
 */
#include "client/reports/report_sections.h"

namespace zepa::reports {

void ReadSections(const QStringList& lines, int first, const QStringList& sections,
                  const std::function<void(const QString& section, const QString& text)>& line) {
  QString section;
  for (int i = first; i < lines.size(); ++i) {
    const QString& text = lines[i];
    if (section.isEmpty()) {
      if (sections.contains(text)) section = text;
    } else if (text == kEndMarker) {
      section.clear();
    } else {
      // A section name met inside an open section is passed on as ordinary text.
      line(section, text);
    }
  }
}

}  // namespace zepa::reports
