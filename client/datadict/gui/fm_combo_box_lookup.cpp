/*
 * Opening the list, pressing Enter on an unlisted text and leaving the box all run
 * PrepareDropDown, which lists the whole file for a text containing "?" and otherwise searches for
 * the text. The fetches share one lister, whose partial value and screen are changed for a single
 * call and then put back. Whatever ends up selected is compared by IEN with entryIEN_ to set
 * Modified, and Leaving then commits. Without a lister, or when the box is not editable, the
 * overrides for leaving, text changes and opening fall back to plain combo box behaviour.
 */
#include "client/datadict/gui/fm_combo_box_lookup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "client/datadict/gui/item_targets.h"
#include "client/datadict/lookup_finder.h"
#include "client/ui/dialogs.h"

using namespace zepa::datadict;

const QString TFMComboBoxLookUp::kMoreItem = QStringLiteral(" <<< More >>> ");

namespace {

// Runs `fetch` on the lister with its partial value set aside, and puts it back.
template <class Fetch>
void WithoutPartialValue(TFMLister& lister, const QStringList& during, Fetch fetch) {
  const QStringList saved = lister.PartList.mid(0, 1);
  lister.PartList = during;
  fetch();
  lister.PartList = saved;
}

}  // namespace

TFMComboBoxLookUp::TFMComboBoxLookUp(QWidget* parent) : TFMComboBox(parent) {
  setEditable(true);
  setCompleter(nullptr);  // the server does the matching
  // By default an editable combo box adds the typed text as an item on Enter. Such an item would
  // carry no record, yet IsItem would find it and no search would run.
  setInsertPolicy(QComboBox::NoInsert);
  // The activated signal comes from a user's choice, not from setCurrentIndex, so the selections
  // made in this class do not re-enter ItemActivated.
  connect(this, &QComboBox::activated, this, &TFMComboBoxLookUp::ItemActivated);
}

bool TFMComboBoxLookUp::LookUpActive() const {
  return lister_ && isEditable();
}

QString TFMComboBoxLookUp::SelectedIEN() const {
  const TFMRecordPtr record = SelectedRecord();
  return record ? record->IEN : QString();
}

bool TFMComboBoxLookUp::IsItem(const QString& text) const {
  return findText(text, Qt::MatchExactly) >= 0;
}

// Clearing an editable combo box also empties its line edit, so the typed text is saved first and
// restored afterwards.
void TFMComboBoxLookUp::ClearItemsKeepText() {
  const QString text = currentText();
  clear();
  setEditText(text);
}

void TFMComboBoxLookUp::CaretToEnd() {
  if (lineEdit()) lineEdit()->end(false);
}

// Compares IENs, not item positions, because every search or reload can move the same entry to
// another row. No selection gives an empty IEN, so emptying a box that held an entry counts as a
// change.
void TFMComboBoxLookUp::UpdateModified() {
  Modified = SelectedIEN() != entryIEN_;
}

void TFMComboBoxLookUp::RecordEntryState() {
  TFMComboBox::RecordEntryState();
  entryIEN_ = InternalValue;
}

// While lookup is active, typing alone does not count as a change. Modified is set by
// UpdateModified once the text has been resolved to an item.
void TFMComboBoxLookUp::TextOrSelectionChanged() {
  if (!LookUpActive()) TFMComboBox::TextOrSelectionChanged();
}

void TFMComboBoxLookUp::AddMoreItem() {
  addItem(kMoreItem);
}

void TFMComboBoxLookUp::ListWholeFile() {
  setEditText(QString());
  ComboBoxTarget target(*this);
  WithoutPartialValue(*lister_, {QString()}, [&] { lister_->FetchList(&target); });
  if (!lister_->Errors().empty()) lister_->ShowErrors();
  if (lister_->MoreAvailable) AddMoreItem();
}

// False means that an error or the "too many" warning was shown. Finding nothing still returns
// true with an empty list, which PrepareDropDown then handles.
bool TFMComboBoxLookUp::Search(const QString& text) {
  ClearItemsKeepText();
  auto finder = FinderFromLister(*lister_, text, FMFinderIndex, FMFinderNumber);
  ComboBoxTarget target(*this);
  finder->Find(&target);
  if (!finder->Errors().empty()) {
    finder->ShowErrors();
    return false;
  }
  if (finder->MoreAvailable) {
    ClearItemsKeepText();
    zepa::ui::MessageDlg(zepa::ui::MsgKind::Warning,
                         QStringLiteral("Too many matches found.  Please be more specific."),
                         zepa::ui::Button::Ok);
    // The partial matches are gone by now, so the list falls back to the held entry, if there is
    // one.
    ReloadCurrent();
    return false;
  }
  if (count() > 0) {
    TakeFoundRecords(*lister_, *finder);
    setCurrentIndex(0);
  }
  return true;
}

// A text that is already an item skips both listing and searching, so the present items stay. When
// a search finds nothing, the held entry is reloaded: with an entry held, an unmatched text leaves
// that one item and the result is still true.
bool TFMComboBoxLookUp::PrepareDropDown() {
  if (currentText().isEmpty()) setEditText(QStringLiteral("?"));
  const QString text = currentText();
  if (text.contains(QLatin1Char('?')))
    ListWholeFile();
  else if (!IsItem(text) && !Search(text))
    return false;
  if (count() == 0)
    ReloadCurrent();
  else if (count() == 1)
    setCurrentIndex(0);
  return true;
}

// Other methods call QComboBox::showPopup directly once the items are ready; going through here
// again would repeat the search.
void TFMComboBoxLookUp::ShowDropDownList() {
  if (!LookUpActive() || PrepareDropDown()) QComboBox::showPopup();
}

void TFMComboBoxLookUp::showPopup() {
  ShowDropDownList();
}

void TFMComboBoxLookUp::ReloadCurrent() {
  if (!lister_ || InternalValue.isEmpty()) return;
  const QString screen = lister_->Screen;
  // With InternalValue 12 the screen becomes "I Y=12", which lets just that entry through. The
  // partial value is emptied too, so typed text cannot exclude the entry.
  lister_->Screen = QStringLiteral("I Y=") + InternalValue;
  ComboBoxTarget target(*this);
  WithoutPartialValue(*lister_, {}, [&] { lister_->FetchList(&target); });
  lister_->Screen = screen;
  if (!lister_->Errors().empty()) lister_->ShowErrors();
  if (count() == 1) setCurrentIndex(0);
}

void TFMComboBoxLookUp::ItemActivated(int index) {
  if (!LookUpActive()) return;
  if (itemText(index) != kMoreItem) {
    SelectTypedItem();
    CaretToEnd();
    UpdateModified();
    return;
  }
  // The More item goes first, so the new page begins at its old index. With 20 entries and More at
  // index 20, a page of 20 more selects index 20, its first entry. If nothing arrives, qMin falls
  // back to index 19. More is added back after the selection, so that fallback cannot land on it.
  removeItem(index);
  ComboBoxTarget target(*this);
  WithoutPartialValue(*lister_, {}, [&] { lister_->FetchMore(&target); });
  if (!lister_->Errors().empty()) lister_->ShowErrors();
  setCurrentIndex(qMin(index, count() - 1));
  if (lister_->MoreAvailable) AddMoreItem();
  // The list closes after a choice; open it again on the new page, without a new search.
  QTimer::singleShot(0, this, [this] { QComboBox::showPopup(); });
}

void TFMComboBoxLookUp::keyReleaseEvent(QKeyEvent* event) {
  TFMComboBox::keyReleaseEvent(event);
  if (!LookUpActive()) return;
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const QString text = currentText();
  // Enter searches when the text is no item yet. One match is already selected by PrepareDropDown
  // and needs no popup, several open the list, and none leaves the text marked so that typing
  // replaces it.
  if (enter && !text.isEmpty() && !IsItem(text)) {
    if (!PrepareDropDown()) return;
    if (count() == 0 && lineEdit())
      lineEdit()->selectAll();
    else if (count() > 1)
      QComboBox::showPopup();
    return;
  }
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Alt:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return;
    default:
      hidePopup();
      CaretToEnd();
  }
}

void TFMComboBoxLookUp::Leaving() {
  if (!LookUpActive()) {
    TFMComboBox::Leaving();
    return;
  }
  const QString text = currentText();
  // A text starting with "?" asks for a list, which makes no sense on leaving. The held entry is
  // shown again, or the text emptied, and nothing is committed.
  if (text.startsWith(QLatin1Char('?'))) {
    if (!InternalValue.isEmpty())
      ReloadCurrent();
    else
      setEditText(QString());
    return;
  }
  if (!text.isEmpty() && !IsItem(text)) {
    ClearItemsKeepText();
    if (PrepareDropDown()) {
      // One match is taken as the choice, while several bring the focus back for the user to pick.
      // As PrepareDropDown reloads a held entry when nothing matches, the beep is reached when
      // that also leaves the list empty.
      if (count() == 1) {
        setCurrentIndex(0);
        UpdateModified();
      } else if (count() > 1) {
        TakeFocusBack();
        QComboBox::showPopup();
      } else {
        QApplication::beep();
      }
    }
    Commit();
    return;
  }
  SelectTypedItem();
  CaretToEnd();
  UpdateModified();
  Commit();
}

void TFMComboBoxLookUp::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  clear();
  // Only the held entry is listed; a finder needs the external value to search with.
  if (lister_ && !field.InternalValue.isEmpty() && !field.ExternalValue.isEmpty()) {
    auto finder = FinderFromLister(*lister_, field.ExternalValue);
    // Several entries can share one external value, so the search by text is narrowed to the held
    // IEN. Otherwise findText below could select a namesake.
    finder->Screen = QStringLiteral("I Y=") + field.InternalValue;
    ComboBoxTarget target(*this);
    finder->Find(&target);
    if (!finder->Errors().empty()) {
      finder->ShowErrors();
      return;
    }
  }
  setCurrentIndex(findText(field.ExternalValue, Qt::MatchExactly));
  StoreFilledValues(field);
}
