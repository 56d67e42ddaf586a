/*
 * Fills a small dialog with one entry's name, number, kind and description lines; ShowEntry sets
 * the content and the caller runs the dialog.
 */
#include "client/reports/selection_detail.h"

#include <QFontDatabase>

#include "ui_selection_detail.h"

namespace zepa::reports {

TfrmSelectionDetail::TfrmSelectionDetail(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmSelectionDetail>()) {
  ui_->setupUi(this);
  // A fixed-width font keeps columns that are aligned with spaces in line.
  ui_->memDetails->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmSelectionDetail::~TfrmSelectionDetail() = default;

void TfrmSelectionDetail::ShowEntry(const QString& name, const QString& ien, const QString& kind,
                                    const QStringList& lines) {
  ui_->lblName->setText(name);
  ui_->lblID->setText(ien);
  ui_->lblType->setText(kind);
  // Plain text shows characters such as < as they are.
  ui_->memDetails->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace zepa::reports
