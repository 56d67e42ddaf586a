// TfrmEnterDate, "Select Date:": a month calendar for picking one date. One dialog serves the
// whole run. Callers set InitialDate (and the caption, when they wish) just before showing it
// and, on OK, read SelectedFMDate or SelectedDateText, which stay readable until the next OK.
#pragma once

#include <QDateTime>
#include <QDialog>

#include <memory>

#include "client/mainwin/dates/one_per_process.h"

namespace Ui {
class TfrmEnterDate;
}

namespace zepa::mainwin {

class TfrmEnterDate : public QDialog, public OnePerProcess<TfrmEnterDate> {
  Q_OBJECT

 public:
  explicit TfrmEnterDate(QWidget* parent = nullptr);
  ~TfrmEnterDate() override;

  // The date the calendar shows when the dialog is next shown (today when invalid); reset to
  // today each time the dialog is shown.
  QDateTime InitialDate;
  // The chosen date as CYYMMDD and as mm/dd/yyyy; empty until a date is chosen.
  QString SelectedFMDate;
  QString SelectedDateText;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Choose();

  std::unique_ptr<Ui::TfrmEnterDate> ui_;
};

}  // namespace zepa::mainwin
