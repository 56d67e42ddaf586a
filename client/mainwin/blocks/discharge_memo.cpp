/*
 * Shows lines in a memo under a heading, either as a discharge confirmation or as a review that
 * can just be closed. The designed texts are saved at construction, and RestoreDesign puts them
 * back after a caller has replaced them. Because one window is reused, a caller that changes it
 * has to restore it.
 */
#include "client/mainwin/blocks/discharge_memo.h"

#include "client/ui/dialogs.h"
#include "client/ui/fonts.h"
#include "ui_discharge_memo.h"

namespace zepa::mainwin {
namespace {

// More lines than this need a scroll bar in the memo.
constexpr int kVisibleLines = 6;

}  // namespace

TFRMDISCHARGEMEMO::TFRMDISCHARGEMEMO(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFRMDISCHARGEMEMO>()) {
  ui_->setupUi(this);
  ui_->Dischargememo->setFont(ui::FixedPitchFont());
  // Must run after setupUi has filled the labels and before anything replaces their texts, since
  // RestoreDesign relies on this copy.
  designed_ = {windowTitle(), ui_->Label1->text(), ui_->lblWarn1->text(), ui_->lblWarn2->text()};
  connect(ui_->btnDischarge, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->btnHelp, &QPushButton::clicked, this, [this] { ui::ShowHelp(helpContext_); });
  RestoreDesign();
}

TFRMDISCHARGEMEMO::~TFRMDISCHARGEMEMO() = default;

void TFRMDISCHARGEMEMO::SetLines(const QStringList& lines) {
  ui_->Dischargememo->setPlainText(lines.join(QLatin1Char('\n')));
  // Six lines show no scroll bar, seven show one.
  ui_->Dischargememo->setVerticalScrollBarPolicy(
      lines.size() > kVisibleLines ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TFRMDISCHARGEMEMO::SetHeading(const QString& heading) {
  ui_->Label1->setText(heading);
}

void TFRMDISCHARGEMEMO::ShowReviewTexts(const TReviewTexts& texts) {
  setWindowTitle(texts.Caption);
  ui_->Label1->setText(texts.Heading);
  ui_->lblWarn1->setText(texts.Warning1);
  ui_->lblWarn2->setText(texts.Warning2);
  for (QLabel* warning : {ui_->lblWarn1, ui_->lblWarn2}) {
    warning->setAlignment(Qt::AlignCenter);
    warning->setVisible(true);
  }
  ui_->btnDischarge->setVisible(false);
  ui_->btnHelp->setVisible(false);
  // The discharge button is hidden by now, so the focus goes to the button that remains.
  ui_->btnCancel->setFocus();
}

void TFRMDISCHARGEMEMO::RestoreDesign() {
  setWindowTitle(designed_.Caption);
  ui_->Label1->setText(designed_.Heading);
  ui_->lblWarn1->setText(designed_.Warning1);
  ui_->lblWarn2->setText(designed_.Warning2);
  for (QLabel* warning : {ui_->lblWarn1, ui_->lblWarn2}) {
    warning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    warning->setVisible(false);
  }
  ui_->btnDischarge->setVisible(true);
  ui_->btnHelp->setVisible(true);
  // Empties the memo, which also switches the scroll bar off because 0 lines do not exceed 6.
  SetLines({});
  ui_->btnDischarge->setFocus();
}

}  // namespace zepa::mainwin
