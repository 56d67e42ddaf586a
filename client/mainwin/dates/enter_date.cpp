/*
 * Lets the user pick one day and hands it back through public fields. Because the dialog object is
 * reused, showEvent applies InitialDate at each showing and then resets it, and Choose fills both
 * result fields before the dialog closes. Cancelling leaves the results of the previous choice in
 * place.
 */
#include "client/mainwin/dates/enter_date.h"

#include "client/session/fm_dates.h"
#include "ui_enter_date.h"

namespace zepa::mainwin {
namespace {

QDateTime Today() {
  return QDate::currentDate().startOfDay();
}

}  // namespace

TfrmEnterDate::TfrmEnterDate(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmEnterDate>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Every date the calendar offers has an internal date form: after the platform's date zero,
  // before the end of the last century digit.
  ui_->OvcCal->setDateRange(session::DateZero().addDays(1), QDate(2699, 12, 31));
  ui_->OvcCal->setSelectedDate(QDate::currentDate());
  InitialDate = ui_->OvcCal->selectedDate().startOfDay();
  // Activating a day in the calendar chooses it at once, just as OK does.
  connect(ui_->OvcCal, &QCalendarWidget::activated, this, &TfrmEnterDate::Choose);
  connect(ui_->cmdOk, &QPushButton::clicked, this, &TfrmEnterDate::Choose);
  connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEnterDate::~TfrmEnterDate() = default;

void TfrmEnterDate::showEvent(QShowEvent* event) {
  const QDate wanted = InitialDate.date();
  ui_->OvcCal->setSelectedDate(wanted);
  // Reading the selection back shows whether the calendar took the date; one outside its range
  // falls back to today.
  if (!wanted.isValid() || ui_->OvcCal->selectedDate() != wanted)
    ui_->OvcCal->setSelectedDate(QDate::currentDate());
  // Without this reset, a caller that sets no date would open on the previous caller's.
  InitialDate = Today();
  QDialog::showEvent(event);
}

void TfrmEnterDate::Choose() {
  const QDate chosen = ui_->OvcCal->selectedDate();
  SelectedDateText = chosen.toString(u"MM/dd/yyyy");
  SelectedFMDate = session::DateToFM(chosen);
  accept();
}

}  // namespace zepa::mainwin
