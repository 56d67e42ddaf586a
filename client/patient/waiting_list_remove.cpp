/*
 * Builds the small dialog that asks why an entry is removed, laid out in code with named controls.
 * The dialog itself changes nothing: the caller runs it and, when it was accepted, reads
 * Disposition and closes the entry with that code.
 */
#include "client/patient/waiting_list_remove.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/patient/waiting_list_window.h"
#include "client/session/waiting_list.h"
#include "client/ui/help_key.h"

namespace zepa::patient {

TfrmWaitingListRemove::TfrmWaitingListRemove(const QString& patient, const QString& waitingFor,
                                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmWaitingListRemove"));
  setWindowTitle(QStringLiteral("Remove from Waiting List"));
  ui::InstallHelpKey(*this, TfrmWaitingList::kHelpContext);
  // waitingFor is put into the sentence as it comes, so it should read as a name, "Blue / Nurse"
  // say.
  auto* text = new QLabel(patient + QStringLiteral(" waits for ") + waitingFor +
                              QStringLiteral(".\nThe entry is closed and kept for the record."),
                          this);
  text->setObjectName(QStringLiteral("lblEntry"));
  auto* reasons = new QGroupBox(QStringLiteral("Reason"), this);
  reasons->setObjectName(QStringLiteral("grpReason"));
  rbNoLongerNeeded = new QRadioButton(QStringLiteral("&No longer needed"), reasons);
  rbNoLongerNeeded->setObjectName(QStringLiteral("rbNoLongerNeeded"));
  rbElsewhere = new QRadioButton(QStringLiteral("Assigned &elsewhere"), reasons);
  rbElsewhere->setObjectName(QStringLiteral("rbElsewhere"));
  // One reason is chosen from the start, and radio buttons in one group cannot all be cleared by a
  // click, so Disposition has a reason to return whenever the dialog is accepted.
  rbNoLongerNeeded->setChecked(true);
  auto* reasonLayout = new QVBoxLayout(reasons);
  reasonLayout->addWidget(rbNoLongerNeeded);
  reasonLayout->addWidget(rbElsewhere);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
  // Only the label and name change; the button keeps its Ok role, which is what makes the box emit
  // accepted().
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Remove"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(reasons);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  rbNoLongerNeeded->setFocus();
}

// Tests one button only; the other reason is the answer in every other case.
QString TfrmWaitingListRemove::Disposition() const {
  return rbElsewhere->isChecked() ? session::kAssignedElsewhere : session::kNoLongerNeeded;
}

}  // namespace zepa::patient
