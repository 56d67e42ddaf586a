// The two patient lists of a bulk window and the moves between them: the four move buttons,
// a double click, drag and drop from the other list, the drag cursor, and a context menu
// (also on Shift+F10) that prints a list as plain lines. After every move the window is told
// which move it was, so that it can apply its own Save and Cancel rule.
#pragma once

#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QMenu;
class QWidget;

namespace zepa::mainwin {
class TPatientListBox;
}

namespace zepa::patient {

// What a list's context menu prints: a heading over a rule, an empty line and the entries.
struct TBulkPrint {
  QString MenuText;              // the menu item
  QString SourceHeading;         // over the source list's entries
  QString DestinationHeading;    // over the destination list's entries
  bool DestinationOnly = false;  // both menus print the destination list
};

// The multiple assignment window's printing.
inline const TBulkPrint kAssignmentPrint{QStringLiteral("Print..."),
                                         QStringLiteral("Available to Select"),
                                         QStringLiteral("Selected to Assign"), false};

enum class TBulkMove { IncludeMarked, IncludeAll, ExcludeMarked, ExcludeAll };

// The cursor a drag from a list shows, set when the list is clicked.
enum class TDragCursor { Single, Multiple };

// What a drag between the lists carries: the list it comes from. A list takes a drop only when
// it carries the other list.
class TBulkDragData : public QMimeData {
  Q_OBJECT
 public:
  static inline const QString kFormat = QStringLiteral("application/x-zepa-patients");
  explicit TBulkDragData(mainwin::TPatientListBox* source);
  QPointer<mainwin::TPatientListBox> Source;
};

class TBulkLists : public QObject {
  Q_OBJECT
 public:
  // The buttons are ">" "Select Marked", ">>" "Select All", "<" "Remove Marked" and "<<"
  // "Remove All"; their texts and hints are set here.
  TBulkLists(mainwin::TPatientListBox& source, mainwin::TPatientListBox& destination,
             QAbstractButton& include, QAbstractButton& includeAll, QAbstractButton& exclude,
             QAbstractButton& excludeAll, const TBulkPrint& print, QObject* parent = nullptr);

  // ">": the selected source entries, from the last to the first, go to the end of the
  // destination list; the source entry at the first selected index is selected afterwards
  // (the last when the list is now shorter, the first when none was selected). "<" the same
  // the other way.
  void IncludeMarked();
  void ExcludeMarked();
  // ">>" and "<<": every entry, in order.
  void IncludeAll();
  void ExcludeAll();
  // ">" and ">>" while the source list has entries, "<" and "<<" while the destination has.
  void UpdateButtons();
  // Before the window closes: true when the destination list is empty, or the user agrees to
  // drop the patients in it unsaved.
  bool MayDropPicks() const;
  // The patients in the destination list, as the user is told of them: "2 patients in "New
  // Assignments"", or "" for none.
  QString UnsavedPicks() const;

  TDragCursor DragCursor(const mainwin::TPatientListBox& list) const;
  // The lines a list's menu prints.
  QStringList PrintLines(const mainwin::TPatientListBox& list) const;
  // The context menu of a list.
  QMenu* Menu(const mainwin::TPatientListBox& list) const;
  // Shows the print dialog and, when confirmed, prints the list's lines.
  void Print(const mainwin::TPatientListBox& list);

 signals:
  void Moved(zepa::patient::TBulkMove move);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MoveMarked(mainwin::TPatientListBox& from, mainwin::TPatientListBox& to);
  void MoveAll(mainwin::TPatientListBox& from, mainwin::TPatientListBox& to);
  mainwin::TPatientListBox& Other(const mainwin::TPatientListBox& list) const;
  mainwin::TPatientListBox* ListOfViewport(const QObject* watched) const;
  void StartDrag(mainwin::TPatientListBox& list);
  void NoteDragCursor(const mainwin::TPatientListBox& list);
  void ShowMenu(mainwin::TPatientListBox& list, const QPoint& at);

  mainwin::TPatientListBox& source_;
  mainwin::TPatientListBox& destination_;
  QAbstractButton &include_, &includeAll_, &exclude_, &excludeAll_;
  TBulkPrint print_;
  // The lists' viewports as they were filtered, compared with what the filter sees without
  // asking a list that may be in destruction.
  const QWidget* sourceViewport_;
  const QWidget* destinationViewport_;
  QMenu* sourceMenu_;
  QMenu* destinationMenu_;
  TDragCursor sourceCursor_ = TDragCursor::Single, destinationCursor_ = TDragCursor::Single;
  QPoint pressedAt_;
  bool pressed_ = false;
};

}  // namespace zepa::patient
