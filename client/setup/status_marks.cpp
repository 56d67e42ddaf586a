/*
 * Draws the two round status pictures in code and paints the history list's items with them.
 * AddStatusItem stores the active flag under kActiveRole, and paint reads it back to choose
 * between two pixmaps made once in the constructor. sizeHint reserves the room that paint uses.
 */
#include "client/setup/status_marks.h"

#include <QListWidget>
#include <QPainter>
#include <QPainterPath>

namespace zepa::setup {

namespace {

constexpr int kMarkSize = 16;

// The outline runs on a box from 0.5 to 15.5, so its one-pixel line stays inside the 16-pixel
// square. sign draws while the painter is still open and inherits the white round pen.
QPixmap Disc(const QColor& fill, const std::function<void(QPainter&)>& sign) {
  QPixmap pixmap(kMarkSize, kMarkSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(fill.darker(140), 1));
  p.setBrush(fill);
  p.drawEllipse(QRectF(0.5, 0.5, kMarkSize - 1, kMarkSize - 1));
  p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  sign(p);
  return pixmap;
}

}  // namespace

QPixmap ActiveMark() {
  return Disc(QColor(0x2e, 0x9e, 0x44), [](QPainter& p) {
    QPainterPath tick;
    tick.moveTo(4.2, 8.4);
    tick.lineTo(7.0, 11.2);
    tick.lineTo(11.8, 5.0);
    p.drawPath(tick);
  });
}

QPixmap InactiveMark() {
  return Disc(QColor(0x8a, 0x8f, 0x98),
              [](QPainter& p) { p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8)); });
}

StatusMarkDelegate::StatusMarkDelegate(QObject* parent)
    : QStyledItemDelegate(parent), imgYes(ActiveMark()), imgNo(InactiveMark()) {}

void StatusMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem text = option;
  // initStyleOption copies the item's text into the option; it is cleared below, or the style
  // would draw it under the mark.
  initStyleOption(&text, index);
  const QPixmap& mark = index.data(kActiveRole).toBool() ? imgYes : imgNo;
  // The background and selection as the style draws them, then the mark and the text.
  text.text.clear();
  option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &text, painter, option.widget);
  const QRect r = option.rect;
  painter->drawPixmap(r.left() + kInset, r.top() + kInset, mark);
  painter->save();
  painter->setPen(option.palette.color(
      option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  // The text starts 2 + 16 + 2 = 20 pixels from the left edge, the same 20 that sizeHint adds to
  // the width.
  const QRect textRect(r.left() + kInset + mark.width() + kInset, r.top(), r.width(), r.height());
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
  painter->restore();
}

QSize StatusMarkDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width() + kMarkSize + kInset * 2,
          kItemHeight};
}

QListWidgetItem* AddStatusItem(QListWidget& list, const QString& text, bool active) {
  // The list passed as parent appends the item and owns it.
  auto* item = new QListWidgetItem(text, &list);
  item->setData(kActiveRole, active);
  return item;
}

}  // namespace zepa::setup
