/*
 * Draws list rows as columns at pixel stops while each row keeps its full tab-separated line.
 * SetLines stores the line and its protected flag under two item roles; the delegate reads them
 * when painting, and Line and SelectedLine hand the stored line back, hidden columns included. The
 * stops decide how many columns go into an item's text, so set them before the lines.
 */
#include "client/patient/tabbed_list_box.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace zepa::patient {
namespace {

// The whole line needs a role of its own because the item's text has lost its tabs and its hidden
// columns.
constexpr int kProtectedRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;

class TabbedDelegate : public QStyledItemDelegate {
 public:
  explicit TabbedDelegate(TTabbedListBox& box) : QStyledItemDelegate(&box), box_(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool isProtected = index.data(kProtectedRole).toBool();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    QColor back = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
    QColor fore = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    // Selection wins over the protected colours, so a selected protected row looks like any other
    // selected row.
    if (isProtected && !selected) {
      back = pal.color(QPalette::Dark);
      fore = Qt::white;
    }
    painter->save();
    painter->fillRect(option.rect, back);
    painter->setPen(fore);
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const QStringList columns = index.data(kLineRole).toString().split(QLatin1Char('\t'));
    const QList<int>& stops = box_.TabStops();
    int x = option.rect.left() + 2;
    // One column more than there are stops is drawn, as the first starts at the left edge: two
    // stops show three columns.
    for (qsizetype i = 0; i < columns.size() && i <= stops.size(); ++i) {
      // With the row at 0, a stop at 100, earlier text ending at 130 and characters averaging 7
      // pixels, the column starts at 137 and the texts do not overlap.
      if (i > 0) x = qMax(option.rect.left() + stops[i - 1], x + metrics.averageCharWidth());
      painter->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, columns[i]);
      x += metrics.horizontalAdvance(columns[i]);
    }
    if (option.state & QStyle::State_HasFocus) {
      QPen pen(fore, 1, Qt::DotLine);
      painter->setPen(pen);
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

 private:
  TTabbedListBox& box_;
};

}  // namespace

TTabbedListBox::TTabbedListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new TabbedDelegate(*this));
  setUniformItemSizes(true);
}

// This repaints but leaves the text of items already added as SetLines built it.
void TTabbedListBox::SetTabStops(const QList<int>& stops) {
  stops_ = stops;
  viewport()->update();
}

void TTabbedListBox::SetLines(const QStringList& lines, bool (*isProtected)(const QString&)) {
  clear();
  for (const QString& line : lines) {
    // The item's own text holds the columns shown, so the box sizes to them alone.
    const QStringList shown = line.split(QLatin1Char('\t')).mid(0, stops_.size() + 1);
    auto* item = new QListWidgetItem(shown.join(QLatin1Char(' ')));
    item->setData(kLineRole, line);
    item->setData(kProtectedRole, isProtected && isProtected(line));
    addItem(item);
  }
}

// A row outside the list gives an empty string.
QString TTabbedListBox::Line(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->data(kLineRole).toString() : QString();
}

QString TTabbedListBox::SelectedLine() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? QString() : chosen.first()->data(kLineRole).toString();
}

bool TTabbedListBox::IsProtected(const QListWidgetItem& item) {
  return item.data(kProtectedRole).toBool();
}

}  // namespace zepa::patient
