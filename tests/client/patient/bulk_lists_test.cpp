// The bulk windows' two patient lists: the moves by button, double click and drop, the selection
// after a move, the button enabling, the drag cursor, and the context menu that prints a list.
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "client/mainwin/blocks/patient_list_box.h"
#include "client/patient/bulk_lists.h"
#include "tests/client/reports/pdf_text.h"
#include "tests/support/qt/dialog_fixture.h"

using zepa::mainwin::TPatientListBox;
using zepa::patient::TBulkDragData;
using zepa::patient::TBulkLists;
using zepa::patient::TBulkMove;
using zepa::patient::TDragCursor;
using zepa::session::TPatientID;
using zepa::session::TPatientLayout;

namespace {

struct Window {
  QWidget widget;
  TPatientListBox* SrcList = new TPatientListBox(&widget);
  TPatientListBox* DstList = new TPatientListBox(&widget);
  QPushButton* IncludeBtn = new QPushButton(&widget);
  QPushButton* IncAllBtn = new QPushButton(&widget);
  QPushButton* ExcludeBtn = new QPushButton(&widget);
  QPushButton* ExAllBtn = new QPushButton(&widget);
  // Owned by the window as in the bulk windows, which destroys the lists before it.
  TBulkLists& lists = *new TBulkLists(*SrcList, *DstList, *IncludeBtn, *IncAllBtn, *ExcludeBtn,
                                      *ExAllBtn, zepa::patient::kAssignmentPrint, &widget);

  // Source entries "P1".."Pn" with entry numbers 1..n.
  explicit Window(int patients) {
    for (int i = 1; i <= patients; ++i)
      SrcList->AddPatient(std::make_unique<TPatientID>(QStringLiteral("%1^P%1").arg(i),
                                                       TPatientLayout::MultipleAssignment));
    lists.UpdateButtons();
  }

  void Select(TPatientListBox& list, const QList<int>& rows) {
    list.clearSelection();
    for (int row : rows) list.item(row)->setSelected(true);
  }

  QList<int> Selected(const TPatientListBox& list) const {
    QList<int> rows;
    for (int row = 0; row < list.count(); ++row)
      if (list.item(row)->isSelected()) rows << row;
    return rows;
  }

  QList<bool> Buttons() const {
    return {IncludeBtn->isEnabled(), IncAllBtn->isEnabled(), ExcludeBtn->isEnabled(),
            ExAllBtn->isEnabled()};
  }

  // Drags from `from` (or from nowhere) onto `to`'s viewport and, unless only entering, drops
  // there; whether the viewport took the last event.
  bool Drop(TPatientListBox& to, TPatientListBox* from, QEvent::Type type = QEvent::Drop) {
    TBulkDragData data(from);
    QMimeData plain;
    const QMimeData* carried = from ? static_cast<QMimeData*>(&data) : &plain;
    const QPoint at = to.viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, carried, Qt::LeftButton, {});
    QCoreApplication::sendEvent(to.viewport(), &enter);
    if (type == QEvent::DragEnter || !enter.isAccepted()) return enter.isAccepted();
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, carried, Qt::LeftButton, {});
    QCoreApplication::sendEvent(to.viewport(), &drop);
    return drop.isAccepted();
  }
};

}  // namespace

class TestBulkLists : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::DialogFixture> fixture_;
  zepa::test::ScriptedDialogs& script() { return fixture_->dialogs(); }

 private slots:
  void init() { fixture_ = std::make_unique<zepa::test::DialogFixture>(); }
  void cleanup() {
    QCOMPARE(fixture_->problems(), QString());
    fixture_.reset();
  }

  void buttonsHaveTheirTextsAndHints() {
    Window w(1);
    QCOMPARE((QStringList{w.IncludeBtn->text(), w.IncAllBtn->text(), w.ExcludeBtn->text(),
                          w.ExAllBtn->text()}),
             (QStringList{">", ">>", "<", "<<"}));
    QCOMPARE((QStringList{w.IncludeBtn->toolTip(), w.IncAllBtn->toolTip(), w.ExcludeBtn->toolTip(),
                          w.ExAllBtn->toolTip()}),
             (QStringList{"Select Marked", "Select All", "Remove Marked", "Remove All"}));
  }

  // ">" moves the marked entries from the last to the first to the end of the destination and
  // selects the entry at the first marked index, the last one when the list got shorter, the
  // first when nothing was marked.
  void includeMarkedKeepsTheSelectionRule() {
    struct Case {
      const char* name;
      QList<int> marked;
      QStringList source, destination;
      int selected;
    } cases[] = {
        {"middle", {1, 3}, {"P1", "P3", "P5"}, {"P4", "P2"}, 1},
        {"tail", {3, 4}, {"P1", "P2", "P3"}, {"P5", "P4"}, 2},
        {"none", {}, {"P1", "P2", "P3", "P4", "P5"}, {}, 0},
    };
    for (const Case& c : cases) {
      Window w(5);
      QSignalSpy moved(&w.lists, &TBulkLists::Moved);
      w.Select(*w.SrcList, c.marked);
      w.IncludeBtn->click();
      QCOMPARE(w.SrcList->Names(), c.source);
      QCOMPARE(w.DstList->Names(), c.destination);
      QCOMPARE(w.Selected(*w.SrcList), QList<int>{c.selected});
      QCOMPARE(moved.size(), 1);
      QCOMPARE(moved[0][0].value<TBulkMove>(), TBulkMove::IncludeMarked);
    }
  }

  // Every move by button, double click or drop, with the kind of move told and the buttons
  // enabled by what each list holds.
  void movesAndButtonEnabling() {
    Window w(3);
    QSignalSpy moved(&w.lists, &TBulkLists::Moved);
    QCOMPARE(w.Buttons(), (QList<bool>{true, true, false, false}));
    w.IncAllBtn->click();
    QCOMPARE(w.DstList->Names(), (QStringList{"P1", "P2", "P3"}));
    QCOMPARE(w.SrcList->count(), 0);
    QCOMPARE(w.Buttons(), (QList<bool>{false, false, true, true}));
    w.Select(*w.DstList, {0});
    emit w.DstList->itemDoubleClicked(w.DstList->item(0));
    QCOMPARE(w.SrcList->Names(), QStringList{"P1"});
    QCOMPARE(w.Buttons(), (QList<bool>{true, true, true, true}));
    w.ExAllBtn->click();
    QCOMPARE(w.SrcList->Names(), (QStringList{"P1", "P2", "P3"}));
    QCOMPARE(w.Buttons(), (QList<bool>{true, true, false, false}));
    w.Select(*w.SrcList, {2});
    emit w.SrcList->itemDoubleClicked(w.SrcList->item(2));
    w.Select(*w.DstList, {0});
    w.ExcludeBtn->click();
    QCOMPARE(w.SrcList->Names(), (QStringList{"P1", "P2", "P3"}));
    QList<TBulkMove> kinds;
    for (const QList<QVariant>& signal : moved) kinds << signal[0].value<TBulkMove>();
    QCOMPARE(kinds, (QList<TBulkMove>{TBulkMove::IncludeAll, TBulkMove::ExcludeMarked,
                                      TBulkMove::ExcludeAll, TBulkMove::IncludeMarked,
                                      TBulkMove::ExcludeMarked}));
  }

  // A list takes a drop only from the other list; the drop moves the other list's marked
  // entries and leaves them to be removed by nobody else.
  void dropOnlyFromTheOtherList() {
    Window w(3);
    w.Select(*w.SrcList, {0, 1});
    QVERIFY(!w.Drop(*w.SrcList, w.SrcList, QEvent::DragEnter));
    QVERIFY(!w.Drop(*w.DstList, nullptr, QEvent::DragEnter));
    QVERIFY(!w.Drop(*w.DstList, w.DstList));
    QCOMPARE(w.DstList->count(), 0);
    QVERIFY(w.Drop(*w.DstList, w.SrcList, QEvent::DragEnter));
    QVERIFY(w.Drop(*w.DstList, w.SrcList));
    QCOMPARE(w.DstList->Names(), (QStringList{"P2", "P1"}));
    QCOMPARE(w.SrcList->Names(), QStringList{"P3"});
    w.Select(*w.DstList, {1});
    QVERIFY(w.Drop(*w.SrcList, w.DstList));
    QCOMPARE(w.SrcList->Names(), (QStringList{"P3", "P1"}));
  }

  // Clicking a list sets its drag cursor by how many entries are selected.
  void clickSetsTheDragCursor() {
    Window w(3);
    w.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
    QCOMPARE(w.lists.DragCursor(*w.SrcList), TDragCursor::Single);
    const QPoint second = w.SrcList->visualItemRect(w.SrcList->item(1)).center();
    const QPoint third = w.SrcList->visualItemRect(w.SrcList->item(2)).center();
    QTest::mouseClick(w.SrcList->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(w.lists.DragCursor(*w.SrcList), TDragCursor::Single);
    QTest::mouseClick(w.SrcList->viewport(), Qt::LeftButton, Qt::ShiftModifier, third);
    QCOMPARE(w.Selected(*w.SrcList), (QList<int>{1, 2}));
    QCOMPARE(w.lists.DragCursor(*w.SrcList), TDragCursor::Multiple);
    QCOMPARE(w.lists.DragCursor(*w.DstList), TDragCursor::Single);
  }

  // Shift+F10 opens the list's menu; "Print..." prints the list's heading, rule, an empty line
  // (read back as one space) and its entries; a cancelled print dialog prints nothing.
  void shiftF10PrintsTheList() {
    QTemporaryDir dir;
    Window w(3);
    w.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
    w.Select(*w.SrcList, {0});
    w.IncludeBtn->click();
    const struct {
      TPatientListBox* list;
      QStringList lines;
    } cases[] = {{w.SrcList, {"Available to Select", "===================", " ", "P2", "P3"}},
                 {w.DstList, {"Selected to Assign", "===================", " ", "P1"}}};
    int n = 0;
    for (const auto& c : cases) {
      const QString file = dir.filePath(QStringLiteral("list%1.pdf").arg(++n));
      script().onDialog("QPrintDialog", [file](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        d.done(QDialog::Accepted);
      });
      c.list->setFocus();
      QTest::keyClick(c.list, Qt::Key_F10, Qt::ShiftModifier);
      QMenu* menu = w.lists.Menu(*c.list);
      QTRY_VERIFY(menu->isVisible());
      QCOMPARE(menu->actions().size(), 1);
      QCOMPARE(menu->actions()[0]->text(), "Print...");
      menu->actions()[0]->trigger();
      menu->close();
      QCOMPARE(zepa::test::PdfTextLines(file), c.lines);
      QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
    script().onDialog("QPrintDialog", [](QDialog& d) { d.reject(); });
    w.lists.Print(*w.SrcList);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(script().dialogs.size(), 3);
  }
};

QTEST_MAIN(TestBulkLists)
#include "bulk_lists_test.moc"
