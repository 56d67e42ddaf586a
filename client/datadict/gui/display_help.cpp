/*
 * Copies the help lines, joined by line breaks, into the dialog once at construction, and leaves
 * only Close to end it.
 */
#include "client/datadict/gui/display_help.h"

#include "ui_display_help.h"

TFrmDisplayHelp::TFrmDisplayHelp(const TFMHelpObj& help, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFrmDisplayHelp>()) {
  ui_->setupUi(this);
  ui_->memHelp->setPlainText(help.HelpLines.join(QLatin1Char('\n')));
  ui_->bbtnPrint->hide();
  connect(ui_->bbtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmDisplayHelp::~TFrmDisplayHelp() = default;
