#include "client/mainwin/dates/date_range.h"

#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>

#include "client/mainwin/dates/enter_date.h"
#include "client/session/fm_dates.h"
#include "client/ui/dialogs.h"
#include "ui_date_range.h"

namespace zepa::mainwin {

TfrmDateRange::TfrmDateRange(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmDateRange>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ui_->txtDtBegin->setDate(QDate::currentDate());
  ui_->txtDtEnd->setDate(QDate::currentDate());
  // The button itself receives these: the field also reports leaving while the dialog goes.
  QPushButton* ok = ui_->OKBtn;
  auto enableOk = [ok] { ok->setEnabled(true); };
  connect(ui_->txtDtBegin, &DateEntryField::changed, ok, enableOk);
  connect(ui_->txtDtBegin, &DateEntryField::editingFinished, ok, enableOk);
  connect(ui_->txtDtBegin, &DateEntryField::doubleClicked, this,
          [this] { PickDate(*ui_->txtDtBegin); });
  connect(ui_->txtDtEnd, &DateEntryField::doubleClicked, this,
          [this] { PickDate(*ui_->txtDtEnd); });
  connect(ui_->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Enter in a field must not slip past the disabled OK (the field enables it on the way).
  for (DateEntryField* field : {ui_->txtDtBegin, ui_->txtDtEnd}) {
    field->installEventFilter(this);
    for (QLineEdit* edit : field->findChildren<QLineEdit*>()) edit->installEventFilter(this);
  }
  FitHeight();
}

void TfrmDateRange::FitHeight() {
  layout()->activate();
  setFixedSize(kClientWidth, sizeHint().height());
}

bool TfrmDateRange::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && !ui_->OKBtn->isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

TfrmDateRange::~TfrmDateRange() = default;

QDate TfrmDateRange::BeginDate() const {
  return ui_->txtDtBegin->date();
}

QDate TfrmDateRange::EndDate() const {
  return ui_->txtDtEnd->date();
}

void TfrmDateRange::HideEndDate(const QString& beginLabel) {
  ui_->txtDtEnd->hide();
  ui_->lblDtEnd->hide();
  ui_->lblDtBegin->setText(beginLabel);
  FitHeight();  // no gap where the ending date was
}

// The calendar opens on the field's date, or today when it holds none; OK there writes the
// chosen date into the field, which for the beginning date also enables OK.
void TfrmDateRange::PickDate(DateEntryField& field) {
  TfrmEnterDate& calendar = *TfrmEnterDate::Instance();
  calendar.setWindowTitle(QStringLiteral("Select Date:"));
  const QDate shown = field.date();
  calendar.InitialDate = (shown.isValid() ? shown : QDate::currentDate()).startOfDay();
  if (ui::Exec(calendar) == QDialog::Accepted)
    field.setDate(session::FMDateToDate(calendar.SelectedFMDate));
}

}  // namespace zepa::mainwin
