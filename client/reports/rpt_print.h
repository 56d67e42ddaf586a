// TfrmRptPrint, "Report Print": the device, date and time of a print run. The device box lists
// the server's printers; the run date and time start as the caller sets them.
#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

#include <memory>

namespace Ui {
class TfrmRptPrint;
}
class TFMComboBoxLookUp;
class TFMLister;

namespace zepa::reports {

class TfrmRptPrint : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4300;

  explicit TfrmRptPrint(QWidget* parent = nullptr);
  ~TfrmRptPrint() override;

  void SetRunDate(const QDate& date);
  void SetRunTime(const QTime& time);
  // Empties the device box and lists the printers whose names begin with `device`, selecting
  // the first one named so.
  void SelectDevice(const QString& device);

  QString Device() const;
  QDate RunDate() const;
  QString RunTimeText() const;  // "HH:MM" as shown
  TFMComboBoxLookUp& DeviceBox() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TfrmRptPrint> ui_;
  TFMLister* lister_;
};

}  // namespace zepa::reports
