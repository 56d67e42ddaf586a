// What the list windows do with the table they show: print its text lines, export its CSV
// lines to a file, and sort its columns by number where the rows carry one.
#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

class QWidget;

namespace zepa::ui {

// Asks for a printer (offered in `orientation`) and prints the lines in the fixed-pitch font; a
// failure is shown.
void PrintLines(QWidget* parent, const QStringList& lines,
                QPageLayout::Orientation orientation = QPageLayout::Portrait);

// Asks for a CSV file (suggesting `fileName` in the user's documents folder, or home without
// one) and writes the lines, each ended by CR LF, in
// UTF-8; a file that cannot be written is shown and left as it was.
void ExportCsvLines(QWidget* parent, const QString& title, const QString& fileName,
                    const QStringList& lines);

// A tree row that sorts a column by the number its Qt::UserRole data holds where both rows
// hold one, and by text otherwise.
class SortedTreeItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override;
};

}  // namespace zepa::ui
