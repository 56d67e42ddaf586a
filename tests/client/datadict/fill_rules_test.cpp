// The fill rules of every control class, from a gets result read without a call, and the
// change tracking that entering and editing a control starts.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_check_box.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/datadict/gui/fm_list_box.h"
#include "client/datadict/gui/fm_memo.h"
#include "client/datadict/gui/fm_radio_group.h"
#include "client/datadict/gui/item_targets.h"
#include "client/datadict/lister.h"
#include "tests/support/qt/dialog_fixture.h"

namespace {

// Empty parts are kept, so "||" yields an empty line; the word-processing data below relies on
// this for its blank line.
QStringList Lines(const char* text) {
  return QString::fromUtf8(text).split(QLatin1Char('|'));
}

// Creates a control owned by the form and binds it to the gets. The field number is set before
// SetFMGets because binding is what makes the gets ask for that field.
template <class Control>
Control* Bound(QWidget& form, TFMGets& gets, const char* field) {
  auto* control = new Control(&form);
  control->FMField = QString::fromLatin1(field);
  control->SetFMGets(&gets);
  return control;
}

}  // namespace

class TestFillRules : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::DialogFixture> fixture_;

 private slots:
  void init() { fixture_ = std::make_unique<zepa::test::DialogFixture>(); }
  void cleanup() { fixture_.reset(); }

  void everyClassShowsItsField() {
    QWidget form;
    TFMGets gets;
    gets.FileNumber = "404.57";
    TFMLister lister, comboLister;
    lister.ListerOptions = comboLister.ListerOptions = loPackedResults;
    auto* edit = Bound<TFMEdit>(form, gets, ".01");
    auto* label = Bound<TFMLabel>(form, gets, ".02");
    auto* checked = Bound<TFMCheckBox>(form, gets, ".03");
    auto* grayed = Bound<TFMCheckBox>(form, gets, ".04");
    auto* unchecked = Bound<TFMCheckBox>(form, gets, ".05");
    // These three share one rule and differ in the internal value they receive: "1" checks the
    // box, "99" unchecks it, and "5", which matches neither, leaves it partially checked.
    for (auto* c : {checked, grayed, unchecked}) {
      c->FMValueChecked = "1";
      c->FMValueUnchecked = "99";
    }
    auto* radio = Bound<TFMRadioButton>(form, gets, ".06");
    radio->FMValueChecked = "1";
    auto* group = Bound<TFMRadioGroup>(form, gets, ".07");
    group->setItems({"Team", "Position", "Do not send"});
    // The codes run parallel to the items: internal value "P" is the second code, so it selects
    // index 1, "Position".
    group->SetFMInternalCodes({"T", "P", "N"});
    auto* unknown = Bound<TFMRadioGroup>(form, gets, ".08");
    unknown->setItems({"Team", "Position"});
    unknown->SetFMInternalCodes({"T", "P"});
    // Starts with a selection so that the later -1 proves the fill removes it when the code, here
    // "X", is not among the group's codes.
    unknown->setItemIndex(0);
    auto* list = Bound<TFMListBox>(form, gets, ".09");
    list->SetFMLister(&lister);
    auto* combo = Bound<TFMComboBox>(form, gets, ".1");
    combo->SetFMLister(&comboLister);
    auto* wrapped = Bound<TFMMemo>(form, gets, "50");
    auto* byLines = Bound<TFMMemo>(form, gets, "51");
    byLines->FMMemoStyle = msByLines;
    // Field 99 is not in the data below. Filling must leave this control's text and empty IENS
    // alone, while ClearControls still blanks it.
    auto* absent = Bound<TFMEdit>(form, gets, "99");
    absent->setText("kept");

    // The list box shows its items sorted; the lister's records follow the item order.
    const QStringList page = Lines("[BEGIN_diDATA]|7^ZULU|8^ALPHA|[END_diDATA]");
    zepa::datadict::ListWidgetTarget listTarget(*list);
    zepa::datadict::ComboBoxTarget comboTarget(*combo);
    lister.ReadPackedResults(page, &listTarget);
    comboLister.ReadPackedResults(page, &comboTarget);
    // Sorting after the load has to move the records along with the items. ALPHA comes before
    // ZULU, so the record order turns from 7, 8 into 8, 7; otherwise a row would lead to the wrong
    // record.
    list->SetSorted(true);
    QCOMPARE(lister.RecordList.Strings(), (QStringList{"8", "7"}));

    // A header ending in B is followed by the external and then the internal value. One with W and
    // a count is followed by that many text lines, so W^4 takes "one", "two", the empty line and
    // "three".
    gets.ReadData(
        Lines("[BEGIN_diDATA]|404.57^12,^.01^B|RED TEAM|RT|404.57^12,^.02^B|Ten|10|"
              "404.57^12,^.03^B|YES|1|404.57^12,^.04^B|MAYBE|5|404.57^12,^.05^B|NO|99|"
              "404.57^12,^.06^B|YES|1|404.57^12,^.07^B|Position|P|404.57^12,^.08^B|Other|X|"
              "404.57^12,^.09^B|ZULU|7|404.57^12,^.1^B|ALPHA|8|404.57^12,^50^W^4|one|two||three|"
              "404.57^12,^51^W^2|first| second|[END_diDATA]"));
    gets.FillControls();

    QCOMPARE(edit->text(), "RED TEAM");
    QCOMPARE(edit->InternalValue, "RT");
    QCOMPARE(edit->FilledExternal, "RED TEAM");
    QCOMPARE(edit->IENS(), "12,");
    QCOMPARE(label->text(), "Ten");
    QCOMPARE(checked->checkState(), Qt::Checked);
    QCOMPARE(grayed->checkState(), Qt::PartiallyChecked);
    QCOMPARE(unchecked->checkState(), Qt::Unchecked);
    QVERIFY(radio->isChecked());
    QCOMPARE(group->itemIndex(), 1);
    QCOMPARE(unknown->itemIndex(), -1);
    QCOMPARE(list->SelectedRecord()->IEN, "7");
    QCOMPARE(list->currentItem()->text(), "ZULU");
    QCOMPARE(combo->currentText(), "ALPHA");
    // Wrapped style joins neighbouring lines with a space and turns the empty line into a
    // paragraph break; the joining space before "three" stays. By-lines style below keeps each
    // line, including the leading space of " second".
    QCOMPARE(wrapped->toPlainText(), "one two\n\n three");
    QCOMPARE(byLines->toPlainText(), "first\n second");
    QCOMPARE(absent->text(), "kept");
    QCOMPARE(absent->IENS(), "");

    gets.ClearControls();
    QCOMPARE(edit->text(), "");
    QVERIFY(!radio->isChecked());
    QCOMPARE(group->itemIndex(), -1);
    QCOMPARE(checked->checkState(), Qt::Unchecked);
    QCOMPARE(wrapped->toPlainText(), "");
    QVERIFY(!list->SelectedRecord());
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(absent->text(), "");
  }

  // Sorted lists and combo boxes order their items without regard to case; the listers'
  // records follow.
  void sortedListsIgnoreCase() {
    // The page arrives as Beta, ZETA, alpha, which is already the order of a case-sensitive sort.
    // Only a comparison that ignores case moves alpha to the front and gives the record order 2,
    // 3, 1.
    QWidget form;
    TFMLister listLister, comboLister;
    listLister.ListerOptions = comboLister.ListerOptions = loPackedResults;
    auto* list = new TFMListBox(&form);
    list->SetFMLister(&listLister);
    auto* combo = new TFMComboBox(&form);
    combo->SetFMLister(&comboLister);
    const QStringList page =
        Lines("[BEGIN_diDATA]|3^Beta Clinic|1^ZETA CLINIC|2^alpha clinic|[END_diDATA]");
    zepa::datadict::ListWidgetTarget listTarget(*list);
    zepa::datadict::ComboBoxTarget comboTarget(*combo);
    listLister.ReadPackedResults(page, &listTarget);
    comboLister.ReadPackedResults(page, &comboTarget);
    list->SetSorted(true);
    combo->SetSorted(true);
    const QStringList sorted{"alpha clinic", "Beta Clinic", "ZETA CLINIC"};
    QStringList listed, offered;
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
    QCOMPARE(listed, sorted);
    QCOMPARE(offered, sorted);
    QCOMPARE(listLister.RecordList.Strings(), (QStringList{"2", "3", "1"}));
    QCOMPARE(comboLister.RecordList.Strings(), (QStringList{"2", "3", "1"}));
  }

  void emptyComboBoxLeftEmpty() {
    QWidget form;
    TFMFiler filer;
    auto* combo = new TFMComboBox(&form);
    combo->setEditable(true);
    combo->SetFMFiler(&filer);
    // The value is checked when the combo box loses focus, so the test needs a second widget to
    // take the focus.
    combo->FMCtrlOptions = coValOnExit;
    auto* other = new QPushButton("Other", &form);
    other->move(0, 40);
    form.show();
    // Widgets get keyboard focus only in an active window, so without this and the wait below the
    // exit check would never be triggered.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Both passes share one dialog log. The optional pass must add nothing to it, so the single
    // warning compared at the end comes from the required pass.
    for (bool required : {false, true}) {
      combo->FMRequired = required;
      combo->setFocus();
      QTRY_VERIFY(combo->hasFocus());
      // Typing a character and erasing it makes the box count as edited though it ends up empty;
      // the filer must still see no change.
      QTest::keyClicks(combo, "X");
      QTest::keyClick(combo, Qt::Key_Backspace);
      other->setFocus();
      // Delivers whatever was posted while the focus moved, before the filer is looked at.
      QCoreApplication::processEvents();
      QVERIFY(filer.NoChanges());
    }
    // Nothing held and nothing needed: no message; required: the warning.
    QCOMPARE(fixture_->dialogs().texts(), QStringList{"A selection is required"});
  }

  void loadingAComboBoxSelectsNothing() {
    TFMComboBox combo;
    combo.setEditable(true);
    // QComboBox by itself makes the first item added to an empty box the current one, which would
    // overwrite this text. Loading through the target must prevent that.
    combo.setEditText("typed");
    TFMLister lister;
    lister.ListerOptions = loPackedResults;
    zepa::datadict::ComboBoxTarget target(combo);
    lister.ReadPackedResults(Lines("[BEGIN_diDATA]|7^ZULU|8^ALPHA|[END_diDATA]"), &target);
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.SelectedIndex(), -1);
    QCOMPARE(combo.currentText(), "typed");
    // The item must lead to the lister's own record object, not to an equal copy, since pointers
    // are compared.
    QCOMPARE(zepa::datadict::ItemRecord(combo, 1), lister.RecordList.Record(1));
  }
};

QTEST_MAIN(TestFillRules)
#include "fill_rules_test.moc"
