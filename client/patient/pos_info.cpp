/*
 * Lets the user set the assigned and unassigned dates and the primary-care mark of one position
 * assignment. The caller fills the public fields before running the dialog and reads them back
 * once it is accepted; nothing is filed here. A double click on a date field opens a calendar, and
 * OK checks the dates in turn, staying open at the first one that fails.
 */
#include "client/patient/pos_info.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/ui/dialogs.h"

namespace zepa::patient {

TfrmPosInfo::TfrmPosInfo(const QDate& teamAssigned, QWidget* parent)
    : QDialog(parent), teamAssigned_(teamAssigned) {
  setObjectName(QStringLiteral("frmPosInfo"));
  setWindowTitle(QStringLiteral("Position Information"));
  auto* dates = new QGroupBox(QStringLiteral("Assignment Dates"), this);
  txtPosAsgnDT = new mainwin::DateEntryField(dates);
  txtPosAsgnDT->setObjectName(QStringLiteral("txtPosAsgnDT"));
  txtPosUnAsgnDT = new mainwin::DateEntryField(dates);
  txtPosUnAsgnDT->setObjectName(QStringLiteral("txtPosUnAsgnDT"));
  auto* form = new QFormLayout(dates);
  form->addRow(QStringLiteral("Assigned:"), txtPosAsgnDT);
  form->addRow(QStringLiteral("Unassigned:"), txtPosUnAsgnDT);
  auto* type = new QGroupBox(QStringLiteral("Position Type"), this);
  CHKPCASGN = new QCheckBox(QStringLiteral("Primary Care Assignment?"), type);
  CHKPCASGN->setObjectName(QStringLiteral("CHKPCASGN"));
  (new QVBoxLayout(type))->addWidget(CHKPCASGN);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  setMinimumWidth(320);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dates);
  layout->addWidget(type);
  layout->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &TfrmPosInfo::OkClick);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(txtPosAsgnDT, &mainwin::DateEntryField::doubleClicked, this,
          [this] { PickDate(txtPosAsgnDT, QStringLiteral("Enter Position Activation Date:")); });
  connect(txtPosUnAsgnDT, &mainwin::DateEntryField::doubleClicked, this,
          [this] { PickDate(txtPosUnAsgnDT, QStringLiteral("Enter Position Discharge Date:")); });
}

void TfrmPosInfo::PickDate(mainwin::DateEntryField* field, const QString& caption) {
  // Both date fields go through the same Instance() call, so the caption is set at each opening to
  // name the date being asked for.
  mainwin::TfrmEnterDate& dialog = *mainwin::TfrmEnterDate::Instance();
  dialog.setWindowTitle(caption);
  // The calendar starts on the field's own date, or on today when the field is empty or holds no
  // valid date.
  const QDate start = field->date().isValid() ? field->date() : QDate::currentDate();
  dialog.InitialDate = QDateTime(start, QTime());
  // The choice comes back as text and is parsed in month/day/year order, so "03/15/2024" becomes
  // 15 March 2024. Cancelling leaves the field as it was.
  if (ui::Exec(dialog) == QDialog::Accepted)
    field->setDate(QDate::fromString(dialog.SelectedDateText, QStringLiteral("MM/dd/yyyy")));
}

void TfrmPosInfo::OkClick() {
  const QDate assigned = txtPosAsgnDT->date();
  // The assigned date is required. Without a valid one OK just returns the focus to the field,
  // with no message.
  if (!assigned.isValid()) {
    txtPosAsgnDT->setFocus();
    return;
  }
  // The team's own day is still allowed: with a team date of 03/10/2024, 03/09/2024 is refused and
  // 03/10/2024 passes. An invalid team date switches this check off.
  if (teamAssigned_.isValid() && assigned < teamAssigned_) {
    ui::MessageDlg(ui::MsgKind::Information,
                   QStringLiteral("Assignment date cannot be earlier than ") +
                       teamAssigned_.toString(QStringLiteral("MM/dd/yyyy")),
                   ui::Button::Ok);
    txtPosAsgnDT->setFocus();
    return;
  }
  const QDate unassigned = txtPosUnAsgnDT->date();
  // The unassigned date may stay empty, and it may equal the assigned date.
  if (unassigned.isValid() && unassigned < assigned) {
    ui::MessageDlg(ui::MsgKind::Information,
                   QStringLiteral("Discharge date cannot be earlier than ") +
                       assigned.toString(QStringLiteral("MM/dd/yyyy")),
                   ui::Button::Ok);
    txtPosUnAsgnDT->setFocus();
    return;
  }
  accept();
}

}  // namespace zepa::patient
