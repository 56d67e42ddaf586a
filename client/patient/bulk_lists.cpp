#include "client/patient/bulk_lists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <exception>
#include <vector>

#include "client/broker/broker_ui.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "client/ui/text_printer.h"

namespace zepa::patient {

using mainwin::TPatientListBox;

namespace {

const QString kRule = QStringLiteral("===================");

// One sheet for one patient, a small stack of them for several.
QPixmap CursorPixmap(TDragCursor cursor, const QPalette& palette) {
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(palette.color(QPalette::Text));
  painter.setBrush(palette.color(QPalette::Base));
  const int sheets = cursor == TDragCursor::Multiple ? 3 : 1;
  // Drawn from the back sheet to the front: three sheets start at 7, 4 and 1, and the rearmost
  // ends at pixel 21, the last of the 22.
  for (int i = sheets - 1; i >= 0; --i) painter.drawRect(1 + i * 3, 1 + i * 3, 14, 14);
  return pixmap;
}

}  // namespace

TBulkDragData::TBulkDragData(TPatientListBox* source) : Source(source) {
  // The bytes stay empty because a drop is recognized by this class and its Source, not by its
  // data. A drag from another program therefore never matches.
  setData(kFormat, QByteArray());
}

TBulkLists::TBulkLists(TPatientListBox& source, TPatientListBox& destination,
                       QAbstractButton& include, QAbstractButton& includeAll,
                       QAbstractButton& exclude, QAbstractButton& excludeAll,
                       const TBulkPrint& print, QObject* parent)
    : QObject(parent),
      source_(source),
      destination_(destination),
      include_(include),
      includeAll_(includeAll),
      exclude_(exclude),
      excludeAll_(excludeAll),
      print_(print),
      sourceViewport_(source.viewport()),
      destinationViewport_(destination.viewport()) {
  const struct {
    QAbstractButton& button;
    const char* text;
    const char* hint;
    void (TBulkLists::*move)();
  } buttons[] = {{include, ">", "Select Marked", &TBulkLists::IncludeMarked},
                 {includeAll, ">>", "Select All", &TBulkLists::IncludeAll},
                 {exclude, "<", "Remove Marked", &TBulkLists::ExcludeMarked},
                 {excludeAll, "<<", "Remove All", &TBulkLists::ExcludeAll}};
  for (const auto& b : buttons) {
    b.button.setText(QString::fromLatin1(b.text));
    b.button.setToolTip(QString::fromLatin1(b.hint));
    connect(&b.button, &QAbstractButton::clicked, this, b.move);
  }
  for (TPatientListBox* list : {&source_, &destination_}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setDragEnabled(false);  // the drag is started here, carrying the list it comes from
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& at) { ShowMenu(*list, list->viewport()->mapToGlobal(at)); });
    auto* menu = new QMenu(list);
    menu->setObjectName(QStringLiteral("mnuPrint"));
    menu->addAction(print_.MenuText, this, [this, list] { Print(*list); });
    (list == &source_ ? sourceMenu_ : destinationMenu_) = menu;
  }
  connect(&source_, &QListWidget::itemDoubleClicked, this, &TBulkLists::IncludeMarked);
  connect(&destination_, &QListWidget::itemDoubleClicked, this, &TBulkLists::ExcludeMarked);
  UpdateButtons();
}

void TBulkLists::IncludeMarked() {
  MoveMarked(source_, destination_);
  emit Moved(TBulkMove::IncludeMarked);
}

void TBulkLists::ExcludeMarked() {
  MoveMarked(destination_, source_);
  emit Moved(TBulkMove::ExcludeMarked);
}

void TBulkLists::IncludeAll() {
  MoveAll(source_, destination_);
  emit Moved(TBulkMove::IncludeAll);
}

void TBulkLists::ExcludeAll() {
  MoveAll(destination_, source_);
  emit Moved(TBulkMove::ExcludeAll);
}

// Goes by the counts, not the selection. Code that fills or clears a list from outside must call
// this itself, since changes in the lists are not watched.
void TBulkLists::UpdateButtons() {
  include_.setEnabled(source_.count() > 0);
  includeAll_.setEnabled(source_.count() > 0);
  exclude_.setEnabled(destination_.count() > 0);
  excludeAll_.setEnabled(destination_.count() > 0);
}

QString TBulkLists::UnsavedPicks() const {
  const int picks = destination_.count();
  if (picks == 0) return {};
  return (picks == 1 ? QStringLiteral("1 patient") : QStringLiteral("%1 patients").arg(picks)) +
         QStringLiteral(" in \"New Assignments\"");
}

bool TBulkLists::MayDropPicks() const {
  const int picks = destination_.count();
  if (picks == 0 || session::SessionLost()) return true;
  const QString text = UnsavedPicks() +
                       (picks == 1 ? QStringLiteral(" has") : QStringLiteral(" have")) +
                       QStringLiteral(" not been saved.\rClose the window without saving them?");
  return ui::MessageDlg(ui::MsgKind::Confirmation, text, ui::Button::Yes | ui::Button::No) ==
         ui::Button::Yes;
}

TDragCursor TBulkLists::DragCursor(const TPatientListBox& list) const {
  return &list == &source_ ? sourceCursor_ : destinationCursor_;
}

QStringList TBulkLists::PrintLines(const TPatientListBox& list) const {
  // With DestinationOnly set, the source list's menu also takes the destination heading and
  // entries.
  const bool source = &list == &source_ && !print_.DestinationOnly;
  QStringList lines{source ? print_.SourceHeading : print_.DestinationHeading, kRule, QString()};
  return lines + (source ? source_ : destination_).Names();
}

QMenu* TBulkLists::Menu(const TPatientListBox& list) const {
  return &list == &source_ ? sourceMenu_ : destinationMenu_;
}

void TBulkLists::Print(const TPatientListBox& list) {
  QPrinter printer;
  QPrintDialog dialog(&printer, list.window());
  if (ui::Exec(dialog) != QDialog::Accepted) return;
  const broker::BusyCursor cursor;
  try {
    ui::TextPrinter out(printer, list.font());
    for (const QString& line : PrintLines(list)) out.WriteLine(line);
  } catch (const std::exception& e) {
    ui::MessageDlg(ui::MsgKind::Error, QString::fromUtf8(e.what()), ui::Button::Ok);
  }
}

// The filter also sees the events of a list and of its viewport while the window destroys them,
// when the list is no longer a list box: until the event is known to be one of its own, `watched`
// is only compared, and the list is touched for a key press alone.
bool TBulkLists::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &source_ || watched == &destination_) {
    if (event->type() == QEvent::KeyPress) {
      TPatientListBox& list = watched == &source_ ? source_ : destination_;
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
        const QRect current = list.visualItemRect(list.currentItem());
        ShowMenu(list,
                 list.viewport()->mapToGlobal(current.isValid() ? current.center() : QPoint(0, 0)));
        return true;
      }
    }
    return false;
  }
  TPatientListBox* list = ListOfViewport(watched);
  if (!list) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      pressed_ = mouse->button() == Qt::LeftButton;
      pressedAt_ = mouse->position().toPoint();
      return false;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!pressed_ || !(mouse->buttons() & Qt::LeftButton) ||
          (mouse->position().toPoint() - pressedAt_).manhattanLength() <
              QApplication::startDragDistance() ||
          list->selectedItems().isEmpty())
        return false;
      pressed_ = false;
      StartDrag(*list);
      return true;
    }
    case QEvent::MouseButtonRelease:
      pressed_ = false;
      NoteDragCursor(*list);
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const auto* data = qobject_cast<const TBulkDragData*>(drop->mimeData());
      if (!data || data->Source != &Other(*list)) {
        drop->ignore();
        return true;
      }
      // Copy, so that the list the drag came from removes nothing itself.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      if (event->type() == QEvent::Drop) {
        if (list == &destination_)
          IncludeMarked();
        else
          ExcludeMarked();
      }
      return true;
    }
    default:
      return false;
  }
}

void TBulkLists::MoveMarked(TPatientListBox& from, TPatientListBox& to) {
  // Linear in the list: the marks are read once and the list is refilled at once, where taking
  // marked entries out of the middle one at a time, with the selection still set, is quadratic.
  const int count = from.count();
  std::vector<char> marked(static_cast<size_t>(count), 0);
  int first = count;
  for (const QModelIndex& index : from.selectionModel()->selectedIndexes()) {
    marked[static_cast<size_t>(index.row())] = 1;
    first = std::min(first, index.row());
  }
  if (first == count) first = 0;
  from.setUpdatesEnabled(false);
  to.setUpdatesEnabled(false);
  from.MovePatients(marked, to);
  from.setUpdatesEnabled(true);
  to.setUpdatesEnabled(true);
  if (from.count() > 0)
    from.setCurrentRow(std::min(first, from.count() - 1), QItemSelectionModel::ClearAndSelect);
  UpdateButtons();
}

// Takes row 0 until none is left, which keeps the order. The loop ends only because each
// MovePatient call shortens `from`.
void TBulkLists::MoveAll(TPatientListBox& from, TPatientListBox& to) {
  to.setUpdatesEnabled(false);
  while (from.count() > 0) from.MovePatient(0, to);
  to.setUpdatesEnabled(true);
  UpdateButtons();
}

TPatientListBox& TBulkLists::Other(const TPatientListBox& list) const {
  return &list == &source_ ? destination_ : source_;
}

TPatientListBox* TBulkLists::ListOfViewport(const QObject* watched) const {
  if (watched == sourceViewport_) return &source_;
  if (watched == destinationViewport_) return &destination_;
  return nullptr;
}

void TBulkLists::StartDrag(TPatientListBox& list) {
  NoteDragCursor(list);
  auto* drag = new QDrag(&list);
  // The drag owns this data, and Qt deletes the drag itself once it is over.
  drag->setMimeData(new TBulkDragData(&list));
  drag->setPixmap(CursorPixmap(DragCursor(list), list.palette()));
  // Returns after the drop, so the move has already been made by eventFilter by then.
  drag->exec(Qt::CopyAction);
}

// Taken at each release and again as a drag starts, so the picture matches the selection being
// dragged.
void TBulkLists::NoteDragCursor(const TPatientListBox& list) {
  (&list == &source_ ? sourceCursor_ : destinationCursor_) =
      list.selectedItems().size() > 1 ? TDragCursor::Multiple : TDragCursor::Single;
}

void TBulkLists::ShowMenu(TPatientListBox& list, const QPoint& at) {
  // popup returns at once; the print action runs later from the event loop.
  Menu(list)->popup(at);
}

}  // namespace zepa::patient
