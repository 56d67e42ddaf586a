#include "client/session/sc_error.h"

#include <QApplication>

#include "client/datadict/iens.h"
#include "client/reports/error_report.h"
#include "client/ui/dialogs.h"

void TScError::ReadFrom(const QStringList& lines) {
  const QString first = lines.value(0);
  errorCount_ = zepa::datadict::Piece(first, 2).left(kErrorCountLength);
  processName_ = zepa::datadict::Piece(first, 3).left(kProcessNameLength);
  lines_ = lines.mid(1);
}

void TScError::Show() const {
  TfrmErrorRpt window(QApplication::activeWindow());
  window.ShowReport(processName_, errorCount_, lines_);
  zepa::ui::Exec(window);
}

void TScError::Report(const QStringList& lines) {
  ReadFrom(lines);
  Show();
}
