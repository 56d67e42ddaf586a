// TfrmDateRange, "Date Range Selection": a beginning and an ending date, both today at first.
// OK stays disabled until the beginning date is changed or left. A double click on a field
// picks its date from the calendar. Callers that want one date hide the ending date.
#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmDateRange;
}

namespace zepa::mainwin {

class DateEntryField;

class TfrmDateRange : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 310;

  explicit TfrmDateRange(QWidget* parent = nullptr);
  ~TfrmDateRange() override;

  // The dates of the two fields; invalid when a field holds no date.
  QDate BeginDate() const;
  QDate EndDate() const;
  // Hides the ending date and its label, and labels the beginning date `beginLabel`
  // (the multiple assignment asks for "Effective Date:").
  void HideEndDate(const QString& beginLabel);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PickDate(DateEntryField& field);
  // The fixed frame: the client width and the height of what is shown.
  void FitHeight();

  std::unique_ptr<Ui::TfrmDateRange> ui_;
};

}  // namespace zepa::mainwin
