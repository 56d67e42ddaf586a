// TfrmErrorRpt: the "Error Report" window, which shows a failure the server reported: the
// process, the error count and the number of message lines in its header, the message lines in
// a fixed-pitch memo, and prints them as plain text.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TfrmErrorRpt;
}

class TfrmErrorRpt : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmErrorRpt(QWidget* parent = nullptr);
  ~TfrmErrorRpt() override;

  // Fills the header panels and the memo.
  void ShowReport(const QString& processName, const QString& errorCount, const QStringList& lines);

 private slots:
  void cmdPrintClick();

 private:
  std::unique_ptr<Ui::TfrmErrorRpt> ui_;
  QStringList lines_;
};

// Makes this window the one every server failure opens (TScError::Show), over the active window.
void InstallErrorReport();
