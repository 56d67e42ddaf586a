/*
 * Turns a server's failure answer into a count, a process name and message lines, and passes it to
 * the installed window or, without one, to the warning log.
 */
#include "client/session/sc_error.h"

#include <QtDebug>

#include <utility>

#include "client/datadict/iens.h"

namespace {

std::function<void(const TScError&)>& ReportWindow() {
  // A function-local static is built on first use, so a window can be installed even during the
  // static initialisation of another source.
  static std::function<void(const TScError&)> window;
  return window;
}

}  // namespace

void TScError::ReadFrom(const QStringList& lines) {
  const QString first = lines.value(0);
  errorCount_ = zepa::datadict::Piece(first, 2).left(kErrorCountLength);
  processName_ = zepa::datadict::Piece(first, 3).left(kProcessNameLength);
  lines_ = lines.mid(1);
}

void TScError::Show() const {
  if (ReportWindow()) {
    ReportWindow()(*this);
    return;
  }
  qWarning().noquote() << QStringLiteral("Error Report, process %1, errors %2:\n%3")
                              .arg(processName_, errorCount_, lines_.join(QLatin1Char('\n')));
}

void TScError::Report(const QStringList& lines) {
  ReadFrom(lines);
  Show();
}

void TScError::SetReportWindow(std::function<void(const TScError&)> window) {
  ReportWindow() = std::move(window);
}
