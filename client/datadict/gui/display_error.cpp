/*
 * Fills a dialog from one error object when it is constructed; later changes to that object do not
 * show. The help list is moved into the dialog, which keeps it for the Help button.
 */
#include "client/datadict/gui/display_error.h"

#include "ui_display_error.h"

TFrmDisplayError::TFrmDisplayError(const TFMErrorObj& error, bool helpAvailable, TFMHelpList help,
                                   QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFrmDisplayError>()), help_(std::move(help)) {
  ui_->setupUi(this);
  setWindowTitle(QStringLiteral("Error # ") + error.ErrorNumber + QStringLiteral(" Report"));
  ui_->memError->setPlainText(error.MessageLines.join(QLatin1Char('\n')));
  ui_->lblFile->setText(error.FileNumber);
  ui_->lblField->setText(error.FieldNumber);
  ui_->lblIENS->setText(error.IENS);
  ui_->btnHelp->setVisible(helpAvailable);
  connect(ui_->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->btnHelp, &QPushButton::clicked, this, &TFrmDisplayError::btnHelpClick);
}

TFrmDisplayError::~TFrmDisplayError() = default;

void TFrmDisplayError::btnHelpClick() {
  // Opens the help objects in list order; an empty list does nothing.
  for (const auto& help : help_) help->Show();
}
