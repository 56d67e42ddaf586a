// A list box whose lines hold tab-separated columns: each column starts at its tab stop (or just
// after the text before it, when that is wider), and the columns past the last stop are data the
// line carries without showing it. A line can be marked protected: it is then drawn in the
// button-shadow colour with white text.
#pragma once

#include <QList>
#include <QListWidget>
#include <QStringList>

namespace zepa::patient {

class TTabbedListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TTabbedListBox(QWidget* parent = nullptr);

  // Tab stops in pixels, from the left edge of the line.
  void SetTabStops(const QList<int>& stops);
  const QList<int>& TabStops() const { return stops_; }

  // Replaces the lines; `isProtected` tells which to draw in the protected colours.
  void SetLines(const QStringList& lines, bool (*isProtected)(const QString&) = nullptr);
  QString Line(int row) const;
  QString SelectedLine() const;
  static bool IsProtected(const QListWidgetItem& item);

 private:
  QList<int> stops_;
};

}  // namespace zepa::patient
