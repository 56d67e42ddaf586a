/*
 * Lets the user page, search and pick in a list that the caller fills through Listr() before
 * showing the dialog. Paging and searching put their records into the same list, and the buttons
 * follow what was fetched. A search that fails to give a usable list is replaced by a fresh
 * listing. After closing, the caller reads the outcome from the list and NewRequested().
 */
#include "client/datadict/gui/lookup_form.h"

#include "client/datadict/gui/item_targets.h"
#include "client/datadict/gui/lookup_guard.h"
#include "client/datadict/lister.h"
#include "client/datadict/lookup_finder.h"
#include "client/ui/dialogs.h"
#include "ui_lookup_form.h"

using namespace zepa::datadict;
using zepa::ui::Button;
using zepa::ui::MsgKind;

TfrmLookUp::TfrmLookUp(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmLookUp>()), listr_(new TFMLister(this)) {
  ui_->setupUi(this);
  listr_->setObjectName(QStringLiteral("Listr"));
  // The hidden check box is never shown to the user; it carries the request for a new entry to the
  // caller.
  ui_->chkNew->hide();
  connect(ui_->OKBtn, &QPushButton::clicked, this, &TfrmLookUp::OKBtnClick);
  connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // More and Find both query through the lister or a finder, so both run inside GuardLookup.
  connect(ui_->MoreBtn, &QPushButton::clicked, this,
          [this] { GuardLookup([this] { MoreBtnClick(); }); });
  connect(ui_->cmdFind, &QPushButton::clicked, this,
          [this] { GuardLookup([this] { cmdFindClick(); }); });
  connect(ui_->cmdNew, &QPushButton::clicked, this, &TfrmLookUp::cmdNewClick);
  connect(ui_->HelpBtn, &QPushButton::clicked, this, [this] { zepa::ui::ShowHelp(helpContext_); });
  connect(ui_->lstPick, &QListWidget::itemDoubleClicked, this, [this] { ui_->OKBtn->click(); });
}

TfrmLookUp::~TfrmLookUp() = default;

QListWidget& TfrmLookUp::lstPick() const {
  return *ui_->lstPick;
}

bool TfrmLookUp::NewRequested() const {
  return ui_->chkNew->isChecked();
}

void TfrmLookUp::SetNewRequested(bool on) {
  ui_->chkNew->setChecked(on);
}

void TfrmLookUp::SetAllowNew(bool on) {
  ui_->cmdNew->setVisible(on);
}

void TfrmLookUp::SetHelpContext(int context) {
  helpContext_ = context;
  ui_->HelpBtn->setVisible(context >= 1);
}

void TfrmLookUp::SelectItem(int row) {
  ui_->lstPick->setCurrentRow(row);
}

void TfrmLookUp::UpdateMoreButton() {
  ui_->MoreBtn->setEnabled(listr_->MoreAvailable);
}

// The button states depend on the rows and on MoreAvailable, so they are set when the dialog is
// shown, after the caller's fetch.
void TfrmLookUp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (ui_->lstPick->count() == 0) {
    // Nothing listed, nothing more to fetch: More stays hidden.
    ui_->OKBtn->setEnabled(false);
    ui_->MoreBtn->hide();
    return;
  }
  ui_->OKBtn->setEnabled(true);
  SelectItem(0);
  ui_->MoreBtn->setVisible(listr_->Number != QLatin1String("*"));
  UpdateMoreButton();
}

void TfrmLookUp::MoreBtnClick() {
  // Disabled before the fetch, so it stays off after an error. On success UpdateMoreButton decides
  // again.
  ui_->MoreBtn->setEnabled(false);
  ListWidgetTarget target(*ui_->lstPick);
  listr_->FetchMore(&target);
  if (!listr_->Errors().empty()) {
    listr_->ShowErrors();
    return;
  }
  // Selects the last row of the enlarged list: 20 rows grown to 40 select row 39.
  SelectItem(ui_->lstPick->count() - 1);
  UpdateMoreButton();
}

void TfrmLookUp::cmdFindClick() {
  const std::optional<QString> value =
      zepa::ui::InputBox(QStringLiteral("Find..."), QStringLiteral("Enter search string:"));
  // Nothing typed finds nothing: taken as Cancel.
  if (!value || value->isEmpty()) return;
  // Search results have no further page, so More stays off until ReloadList brings back a listing
  // that may have one.
  ui_->MoreBtn->setEnabled(false);
  ui_->lstPick->clear();
  auto finder = FinderFromLister(*listr_, *value, FinderIndex, FinderNumber);
  ListWidgetTarget target(*ui_->lstPick);
  finder->Find(&target);
  if (!finder->Errors().empty()) {
    finder->ShowErrors();
    return;
  }
  // An incomplete result is not offered for choice: the rows are dropped and the normal listing
  // returns.
  if (finder->MoreAvailable) {
    ui_->lstPick->clear();
    zepa::ui::MessageDlg(MsgKind::Information,
                         QStringLiteral("Too many matches found.  Please be more specific."),
                         Button::Ok);
    ReloadList();
    return;
  }
  if (ui_->lstPick->count() == 0) {
    ui_->OKBtn->setEnabled(false);
    zepa::ui::MessageDlg(MsgKind::Information, QStringLiteral("No match was found"), Button::Ok);
    ReloadList();
    return;
  }
  // The found records go to the dialog's lister, which did not fetch them itself.
  TakeFoundRecords(*listr_, *finder);
  ui_->OKBtn->setEnabled(true);
  SelectItem(0);
}

void TfrmLookUp::ReloadList() {
  // With the partial value cleared, the listing starts from the beginning of the file, not from
  // the text the lookup was opened with.
  listr_->PartList.clear();
  ListWidgetTarget target(*ui_->lstPick);
  listr_->FetchList(&target);
  if (!listr_->Errors().empty()) {
    listr_->ShowErrors();
    return;
  }
  if (ui_->lstPick->count() == 0) return;
  ui_->OKBtn->setEnabled(true);
  SelectItem(0);
  UpdateMoreButton();
}

void TfrmLookUp::cmdNewClick() {
  ui_->chkNew->setChecked(true);
  ui_->lstPick->clearSelection();
  // Clearing the selection leaves the current item in place, and the caller reads currentItem(),
  // so it is unset as well.
  ui_->lstPick->setCurrentItem(nullptr);
  ui_->OKBtn->click();
}

void TfrmLookUp::OKBtnClick() {
  accept();
}
