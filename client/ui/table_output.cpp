/*
 * Prints a table's text lines, saves its CSV lines and orders its rows. Printing and saving both
 * run their dialog through Exec(), do nothing when it is cancelled, and report failures in an
 * error box.
 */
#include "client/ui/table_output.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTreeWidget>

#include <exception>

#include "client/ui/dialogs.h"
#include "client/ui/fonts.h"
#include "client/ui/text_printer.h"

namespace zepa::ui {

void PrintLines(QWidget* parent, const QStringList& lines, QPageLayout::Orientation orientation) {
  QPrinter printer;
  printer.setPageOrientation(orientation);
  QPrintDialog dialog(&printer, parent);
  if (Exec(dialog) != QDialog::Accepted) return;
  // Exceptions thrown while printing stop here and become a message instead of reaching the
  // caller.
  try {
    TextPrinter out(printer, FixedPitchFont());
    for (const QString& line : lines) out.WriteLine(line);
  } catch (const std::exception& e) {
    MessageDlg(MsgKind::Error, QString::fromUtf8(e.what()), Button::Ok);
  }
}

void ExportCsvLines(QWidget* parent, const QString& title, const QString& fileName,
                    const QStringList& lines) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("CSV files (*.csv)"));
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  // The user's documents, not whatever folder the program was started in.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  dialog.setDirectory(QDir(documents).exists() ? documents : QDir::homePath());
  dialog.selectFile(fileName);
  if (Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
  // open or short write leaves an existing file intact.
  QSaveFile file(path);
  QByteArray data;
  for (const QString& line : lines) data += line.toUtf8() + "\r\n";
  // The order matters: commit() is reached only once every byte has been accepted.
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
    MessageDlg(MsgKind::Error,
               QStringLiteral("Could not write %1: %2").arg(path, file.errorString()), Button::Ok);
}

bool SortedTreeItem::operator<(const QTreeWidgetItem& other) const {
  const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
  const QVariant a = data(column, Qt::UserRole), b = other.data(column, Qt::UserRole);
  // Numbers put 9 before 10, where comparing the texts would put "10" first. If either row lacks a
  // number, the displayed texts decide.
  if (a.isValid() && b.isValid()) return a.toLongLong() < b.toLongLong();
  return text(column).localeAwareCompare(other.text(column)) < 0;
}

}  // namespace zepa::ui
