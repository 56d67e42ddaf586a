/*
 * Lets the user pick one division in a modal window and returns its item text, or an empty string
 * after Cancel. DivisionItems supplies the sorted items and the default position, and the OK
 * handler keeps the chosen text until the window has closed.
 */
#include "client/broker/signon/select_division.h"

#include "client/broker/signon.h"
#include "client/ui/dialogs.h"
#include "ui_select_division.h"

namespace zepa::broker {

TSelDivForm::TSelDivForm(const QStringList& items, int defaultIndex, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TSelDivForm>()) {
  ui_->setupUi(this);
  ui_->DivListBox->addItems(items);
  // Without a default the index is -1 and no row is preselected, so the user has to pick one.
  if (defaultIndex >= 0 && defaultIndex < items.size())
    ui_->DivListBox->setCurrentRow(defaultIndex);
  connect(ui_->DivListBox, &QListWidget::itemDoubleClicked, this, &TSelDivForm::btnOKClick);
  connect(ui_->btnOK, &QPushButton::clicked, this, &TSelDivForm::btnOKClick);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->btnHelp, &QPushButton::clicked, this, [] {
    ui::ShowMessage(QStringLiteral(
        "Select a division from the list and click OK.  A division must be selected in order to "
        "continue with your signon.  To abort process click on Cancel but signon will NOT be "
        "completed."));
  });
}

TSelDivForm::~TSelDivForm() = default;

void TSelDivForm::btnOKClick() {
  auto* item = ui_->DivListBox->currentItem();
  // In a Qt list the current item need not be selected, so both are tested; otherwise OK could
  // take a row the user never picked.
  if (!item || !item->isSelected()) {
    ui::ShowMessage(QStringLiteral("A Division was not selected!"));
    return;
  }
  chosen_ = item->text();
  accept();
}

QString SelectDivision(const QStringList& divisionLines) {
  DivisionChoices choices = DivisionItems(divisionLines);
  TSelDivForm window(choices.items, choices.defaultIndex);
  if (ui::Exec(window) != QDialog::Accepted) return {};
  return window.chosen();
}

}  // namespace zepa::broker
