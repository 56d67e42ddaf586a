// TScError: a failure the application's server reported, read from its result lines
// ("0" ^ error count ^ process name, then the message lines), and shown in the error report.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TScError {
 public:
  static constexpr int kProcessNameLength = 50;
  static constexpr int kErrorCountLength = 20;

  // Error count := piece 2 of line 0, process name := piece 3, message lines := the lines
  // after line 0.
  void ReadFrom(const QStringList& lines);
  // Opens the "Error Report" window modally through the installed window (SetReportWindow);
  // without one the failure goes to the warning log so it is not lost.
  void Show() const;
  // ReadFrom, then Show.
  void Report(const QStringList& lines);

  // The window Show opens; the error report window installs itself (InstallErrorReport).
  static void SetReportWindow(std::function<void(const TScError&)> window);

  const QString& ProcessName() const { return processName_; }
  const QString& ErrorCount() const { return errorCount_; }
  const QStringList& Lines() const { return lines_; }

 private:
  QString processName_, errorCount_;
  QStringList lines_;
};
