/*
 * Shows the filer's problems as list rows and, on a double click, moves the focus to the control
 * behind the row. ShowProblems copies the problems into entries_ and stores each entry's index on
 * its row, which is how the click finds its way back. The copy does not follow later changes in
 * the filer, so ShowProblems must be called again to refresh it.
 */
#include "client/datadict/gui/data_problem_list.h"

#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_radio_group.h"
#include "client/ui/dialogs.h"
#include "ui_data_problem_list.h"

namespace {

constexpr int kEntryRole = Qt::UserRole + 1;

bool CanTakeFocus(const QWidget& w) {
  return w.isVisible() && w.isEnabled() && w.focusPolicy() != Qt::NoFocus;
}

}  // namespace

TfrmDataProblemList::TfrmDataProblemList(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TfrmDataProblemList>()) {
  ui_->setupUi(this);
  connect(ui_->ProblemListBox, &QListWidget::itemDoubleClicked, this,
          &TfrmDataProblemList::ProblemListBoxDblClick);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &TfrmDataProblemList::BitBtn1Click);
}

TfrmDataProblemList::~TfrmDataProblemList() = default;

void TfrmDataProblemList::ShowProblems(const TFMFiler& filer) {
  ui_->ProblemListBox->clear();
  entries_.clear();
  for (const TFMFiler::Problem& p : filer.ProblemList()) {
    auto* item = new QListWidgetItem(p.text, ui_->ProblemListBox);
    // The size before push_back is the index the new entry will get: 0 for the first row, 1 for
    // the second.
    item->setData(kEntryRole, int(entries_.size()));
    entries_.push_back({p.control->ControlObject(), p.control});
  }
}

void TfrmDataProblemList::ProblemListBoxDblClick(QListWidgetItem* item) {
  if (!item) return;
  const Entry& entry = entries_[size_t(item->data(kEntryRole).toInt())];
  auto* widget = qobject_cast<QWidget*>(entry.widget.data());
  // This test must come before any use of entry.control, which is a plain pointer and does not
  // become null when the control is destroyed.
  if (!widget) return;  // the control is gone
  // A radio group passes the focus to one of its items through FocusItem, so its own focus policy
  // is not asked.
  if (auto* group = qobject_cast<TFMRadioGroup*>(widget);
      group && group->isVisible() && group->isEnabled()) {
    group->window()->activateWindow();
    group->FocusItem();
    return;
  }
  if (CanTakeFocus(*widget)) {
    widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Reached when the widget still exists but is hidden, disabled or takes no focus.
  const QString name = entry.control->FMDisplayName();
  zepa::ui::MessageDlg(zepa::ui::MsgKind::Information,
                       QStringLiteral("Cannot set focus to ") +
                           (name.isEmpty() ? QStringLiteral("this field") : name),
                       zepa::ui::Button::Ok);
}

void TfrmDataProblemList::BitBtn1Click() {
  zepa::ui::MessageDlg(zepa::ui::MsgKind::Information,
                       QStringLiteral("Double click on item in box to correct data problem"),
                       zepa::ui::Button::Ok);
}
