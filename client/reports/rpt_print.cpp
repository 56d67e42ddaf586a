/*
 * Lets the user choose where and when to print: the caller sets date, time and device, shows the
 * dialog and reads the choices back. SelectDevice fills the device box through the lister, and
 * showEvent puts the focus where input is still needed.
 */
#include "client/reports/rpt_print.h"

#include <QTimer>

#include "client/datadict/lister.h"
#include "client/reports/printer_lister.h"
#include "client/ui/dialogs.h"
#include "ui_rpt_print.h"

namespace zepa::reports {

TfrmRptPrint::TfrmRptPrint(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmRptPrint>()), lister_(NewPrinterLister(this)) {
  ui_->setupUi(this);
  ui_->cboPtr->SetFMLister(lister_);
  connect(ui_->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->cmdHelp, &QPushButton::clicked, this, [] { ui::ShowHelp(kHelpContext); });
}

TfrmRptPrint::~TfrmRptPrint() = default;

void TfrmRptPrint::SetRunDate(const QDate& date) {
  ui_->txtRunDate->setDate(date);
}

void TfrmRptPrint::SetRunTime(const QTime& time) {
  ui_->txtRunTime->setTime(time);
}

void TfrmRptPrint::SelectDevice(const QString& device) {
  ui_->cboPtr->clear();
  // PartList narrows this one load; clearing it afterwards keeps the prefix out of later loads.
  lister_->PartList = QStringList{device};
  ui_->cboPtr->LoadList();
  lister_->PartList.clear();
  // findText gives -1 when no name matches, which leaves nothing selected.
  ui_->cboPtr->setCurrentIndex(ui_->cboPtr->findText(device, Qt::MatchExactly));
}

QString TfrmRptPrint::Device() const {
  return ui_->cboPtr->currentText();
}

QDate TfrmRptPrint::RunDate() const {
  return ui_->txtRunDate->date();
}

QString TfrmRptPrint::RunTimeText() const {
  return ui_->txtRunTime->text();
}

TFMComboBoxLookUp& TfrmRptPrint::DeviceBox() const {
  return *ui_->cboPtr;
}

void TfrmRptPrint::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* focus = ui_->cboPtr->currentIndex() < 0 ? static_cast<QWidget*>(ui_->cboPtr)
                                                   : static_cast<QWidget*>(ui_->txtRunDate);
  // Focus is set from the event loop, after the show has been handled; with the widget as context,
  // the call is dropped if it is destroyed first.
  QTimer::singleShot(0, focus, [focus] { focus->setFocus(Qt::OtherFocusReason); });
}

}  // namespace zepa::reports
