// The marks of the status history list: each item is drawn with a small picture left of its
// text, imgYes for an ACTIVE entry and imgNo for an INACTIVE one.
#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class QListWidget;
class QListWidgetItem;

namespace zepa::setup {

// The item's role that tells whether its entry is ACTIVE.
inline constexpr int kActiveRole = Qt::UserRole + 10;

// A green disc with a white tick, and a grey disc with a white bar; 16 by 16 pixels.
QPixmap ActiveMark();
QPixmap InactiveMark();

class StatusMarkDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  static constexpr int kItemHeight = 20;
  static constexpr int kInset = 2;

  explicit StatusMarkDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QPixmap imgYes, imgNo;
};

// Adds an item of the history list with its mark.
QListWidgetItem* AddStatusItem(QListWidget& list, const QString& text, bool active);

}  // namespace zepa::setup
