/*
 * Runs the waiting-list question as one reused modal window. The offer installed at the end fills
 * in the notice and patient, runs the window, and takes the comment out before clearing it for the
 * next patient. Save is the one way to end with Ok, and it passes through CheckComment; the Close
 * button and the window frame both end with Abort.
 */
#include "client/patient/wait_list.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>

#include "client/datadict/gui/focus_tracker.h"
#include "client/mainwin/limits/capacity.h"
#include "client/ui/dialogs.h"
#include "client/ui/fixed_frame.h"
#include "client/ui/line_breaks.h"
#include "ui_wait_list.h"

namespace zepa::patient {

TfrmWaitList::TfrmWaitList(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmWaitList>()) {
  ui_->setupUi(this);
  ui::FixedFrame(*this);
  ui_->FMEdit1->installEventFilter(this);
  auto* tracker = new FocusTracker(*ui_->FMEdit1);
  // Leaving the comment for Save is checked once, by Save.
  connect(tracker, &FocusTracker::left, this, [this] {
    if (QApplication::focusWidget() != ui_->cmdStaffOk) CheckComment();
  });
  connect(ui_->cmdStaffOk, &QPushButton::clicked, this, [this] {
    if (CheckComment()) done(Ok);
  });
  connect(ui_->cmdStaffCancel, &QPushButton::clicked, ui_->FMEdit1, &QLineEdit::clear);
  connect(ui_->cmdClose, &QPushButton::clicked, this, [this] { done(Abort); });
  connect(ui_->cmdHelp, &QPushButton::clicked, this, [] { ui::ShowHelp(kHelpContext); });
}

TfrmWaitList::~TfrmWaitList() = default;

void TfrmWaitList::SetNotice(const QString& text) {
  ui_->lblNotice->setText(ui::WithLineBreaks(text));
}

QString TfrmWaitList::Comment() const {
  return ui_->FMEdit1->text();
}

void TfrmWaitList::ClearComment() {
  ui_->FMEdit1->clear();
}

// QDialog would end with Rejected here; Abort makes the frame's close give the same result as
// cmdClose.
void TfrmWaitList::reject() {
  done(Abort);
}

// The key is only noticed, not consumed, so it still reaches the edit field.
bool TfrmWaitList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->FMEdit1 && event->type() == QEvent::KeyPress)
    ui_->cmdStaffCancel->setEnabled(true);
  return QDialog::eventFilter(watched, event);
}

void TfrmWaitList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (ui_->cmdStaffCancel->isEnabled()) ui_->cmdStaffCancel->click();
    // Escape stops here even when Cancel is disabled, because QDialog's own handling would call
    // reject() and close the window.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// An empty comment passes because it is optional: lengths 0, 3 and 60 are accepted, 2 and 61 are
// refused.
bool TfrmWaitList::CheckComment() {
  const qsizetype length = Comment().size();
  if (length == 0 || (length >= 3 && length <= 60)) return true;
  ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Must be between 3-60 characters"),
                 ui::Button::Ok);
  ui_->FMEdit1->setFocus(Qt::OtherFocusReason);
  return false;
}

void InstallWaitingListOffer() {
  mainwin::SetWaitingListOffer([](const QString& notice, const QString& dfn,
                                  const QString& waitListPiece) -> std::optional<QString> {
    TfrmWaitList& window = *TfrmWaitList::Instance();
    window.SetNotice(notice);
    window.PatientDFN = dfn;
    window.WaitListPiece = waitListPiece;
    const bool saved = ui::Exec(window) == TfrmWaitList::Ok;
    const QString comment = window.Comment();
    window.ClearComment();
    // No value means the user did not save; a save without a comment returns an empty string, so
    // callers must tell the two apart.
    if (!saved) return std::nullopt;
    return comment;
  });
}

}  // namespace zepa::patient
