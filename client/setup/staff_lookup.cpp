/*
 * Looks up staff by typed text and hands the caller the chosen person's identifier and name.
 * Search sends the text, the user class and PositionPC to the server and turns each match into one
 * tab-separated row through ListLine. Choose splits the selected row again to fill SelectedIEN and
 * SelectedName, so the row text is the only store of the results. UserClass has to be set before
 * the dialog is shown, because showEvent builds the title from it and empties the previous search.
 */
#include "client/setup/staff_lookup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>

#include "client/broker/broker_ui.h"
#include "client/broker/piece.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/ui/dialogs.h"

namespace zepa::setup {

namespace {

// Search sends at most this many characters of the typed text, so an eleventh has no effect on the
// matches.
constexpr int kValueLength = 10;
constexpr int kIENLength = 25;
constexpr int kNameLength = 30;

// Draws the lines with their tab stops at 120 and 200 pixels.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // The style draws background and selection with the text taken out; otherwise the line would
    // appear twice, once without these tab stops.
    item.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setTabArray({120, 200, 280, 360, 440});
    layout.setWrapMode(QTextOption::NoWrap);
    painter->save();
    painter->setPen(option.palette.color(
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), text, layout);
    painter->restore();
  }
};

}  // namespace

TfrmStaffLookUp::TfrmStaffLookUp(TRPCBroker& broker, QWidget* parent)
    : QDialog(parent), broker_(broker) {
  setObjectName(QStringLiteral("TfrmStaffLookUp"));
  setWindowTitle(QStringLiteral("Staff Lookup"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  txtLookup = new QLineEdit(this);
  txtLookup->setObjectName(QStringLiteral("txtLookup"));
  cmdSearch = new QPushButton(QStringLiteral("Search"), this);
  cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
  search->addWidget(txtLookup, 1);
  search->addWidget(cmdSearch);
  layout->addLayout(search);
  LookupList = new QListWidget(this);
  LookupList->setObjectName(QStringLiteral("LookupList"));
  LookupList->setSortingEnabled(true);
  QFont courier(QStringLiteral("Courier"));
  courier.setStyleHint(QFont::Monospace);
  LookupList->setFont(courier);
  LookupList->setMinimumWidth(520);
  LookupList->setItemDelegate(new TabStopDelegate(LookupList));
  layout->addWidget(LookupList, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  // Without this a dialog button could answer Enter by itself; eventFilter decides what Enter does
  // in the text box and in the list.
  for (QPushButton* b : {cmdSearch, OKBtn, CancelBtn}) b->setAutoDefault(false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  txtLookup->installEventFilter(this);
  LookupList->installEventFilter(this);
  // textEdited fires for the user's typing only, so the setText below does not call this again.
  // setText moves the cursor to the end, hence the saved position. The rows belong to the former
  // text and are dropped, with OK off until the next Search.
  connect(txtLookup, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int cursor = txtLookup->cursorPosition();
    txtLookup->setText(text.toUpper());
    txtLookup->setCursorPosition(cursor);
    OKBtn->setEnabled(false);
    LookupList->clear();
  });
  connect(cmdSearch, &QPushButton::clicked, this, &TfrmStaffLookUp::Search);
  connect(OKBtn, &QPushButton::clicked, this, &TfrmStaffLookUp::Choose);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(LookupList, &QListWidget::itemDoubleClicked, this, &TfrmStaffLookUp::Choose);
}

QString TfrmStaffLookUp::ClassIEN() const {
  return Piece(UserClass, 1);
}

void TfrmStaffLookUp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // For a UserClass of "5^NURSE" the title ends in NURSE; "-1" or an empty value gives the plain
  // title.
  const bool classed = ClassIEN() != QLatin1String("-1") && !ClassIEN().isEmpty();
  setWindowTitle(classed ? QStringLiteral("Staff Lookup - User Class: ") + Piece(UserClass, 2)
                         : QStringLiteral("Staff lookup"));
  LookupList->clear();
  txtLookup->clear();
  txtLookup->setFocus(Qt::OtherFocusReason);
}

bool TfrmStaffLookUp::eventFilter(QObject* watched, QEvent* event) {
  // Coming to the list by keys marks its current line, so that Enter or Space chooses the line
  // the user sees.
  if (watched == LookupList && event->type() == QEvent::FocusIn && LookupList->count() > 0 &&
      LookupList->selectedItems().isEmpty()) {
    LookupList->setCurrentRow(qMax(0, LookupList->currentRow()), QItemSelectionModel::Select);
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == txtLookup && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      Search();
      return true;
    }
    if (watched == LookupList &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
      Choose();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Split at the tabs, a row holds 0 name, 1 piece 8, 2 piece 7, 3 and 4 empty, 5 piece 1. Choose
// reads fields 0 and 5 by position, so the two methods have to change together. The name is padded
// to 26 and cut to 23, which makes the first column 23 characters wide in each row.
QString TfrmStaffLookUp::ListLine(const QString& match) {
  const QString tab = QStringLiteral("\t");
  return Piece(match, 6).leftJustified(26).left(23) + tab + Piece(match, 8) + tab +
         Piece(match, 7) + tab + tab + tab + Piece(match, 1);
}

void TfrmStaffLookUp::Search() {
  OKBtn->setEnabled(true);
  const QString text = txtLookup->text();
  if (text.isEmpty()) return;
  // An empty class is no class, as "-1" is.
  const bool classed = ClassIEN() != QLatin1String("-1") && !ClassIEN().isEmpty();
  // Two letters are refused without a user class but searched with one.
  if (text.size() < kMinimumText && !classed) {
    ui::MessageDlg(ui::MsgKind::Information, QStringLiteral("Must enter at least 3 characters."),
                   ui::Button::Ok);
    return;
  }
  QStringList matches;
  {
    // The inner block ends the busy cursor before a message box can open.
    const broker::BusyCursor cursor;
    session::StaffLookup(broker_, classed ? QStringLiteral("1") : QStringLiteral("0"),
                         classed ? ClassIEN() : QString(), text.left(kValueLength), QString(),
                         PositionPC, matches);
  }
  LookupList->clear();
  for (const QString& match : matches) {
    const QString line = ListLine(match);
    // Compares whole rows, so a repeated match is listed once, while two people with the same name
    // stay apart by the identifier at the row's end.
    if (LookupList->findItems(line, Qt::MatchExactly).isEmpty()) LookupList->addItem(line);
  }
  if (LookupList->count() == 0) {
    ui::MessageDlg(ui::MsgKind::Information, QStringLiteral("No matching entries were found"),
                   ui::Button::Ok);
    txtLookup->setFocus(Qt::OtherFocusReason);
  }
}

void TfrmStaffLookUp::Choose() {
  QListWidgetItem* item = LookupList->currentItem();
  // A row can be current without being selected; that counts as no choice and closes the dialog as
  // Cancel does.
  if (!item || !item->isSelected()) {
    reject();
    return;
  }
  const QStringList parts = item->text().split(QLatin1Char('\t'));
  SelectedIEN = parts.value(5).left(kIENLength);
  SelectedName = parts.value(0).trimmed().left(kNameLength);
  accept();
}

}  // namespace zepa::setup
