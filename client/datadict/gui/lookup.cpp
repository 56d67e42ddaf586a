/*
 * Runs one lookup from fetching the list to handing back the choice. Execute resets the result,
 * and Run fills the dialog from a copy of the caller's lister, shows it and reads the selected
 * item. LookUpEdit prepares the lister from an edit's text, calls Execute and writes the chosen
 * entry into the edit.
 */
#include "client/datadict/gui/lookup.h"

#include <QListWidget>

#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/item_targets.h"
#include "client/datadict/gui/lookup_form.h"
#include "client/datadict/gui/lookup_guard.h"
#include "client/ui/dialogs.h"

using namespace zepa::datadict;

TFMLookUp::TFMLookUp(QObject* parent) : QObject(parent) {}

void TFMLookUp::ChooseNone() {
  SelectedIEN = QStringLiteral("-1");
  SelectedIndex = -1;
  SelectedRecord.reset();
}

bool TFMLookUp::Execute(bool& isNew) {
  isNew = false;
  // Resetting first means a cancelled or failed lookup cannot leave the previous choice behind.
  ChooseNone();
  bool result = false;
  if (!GuardLookup([&] { result = Run(isNew); })) return false;
  return result;
}

bool TFMLookUp::Run(bool& isNew) {
  if (!lister_) throw EMissingProp(objectName() + QStringLiteral(" FMLister is not initialized"));
  TfrmLookUp dialog;
  TFMLister& listr = dialog.Listr();
  // The dialog pages and searches on its own lister, so its changes of partial value do not reach
  // the caller's.
  listr.CopyFrom(*lister_);
  ListWidgetTarget target(dialog.lstPick());
  listr.FetchList(&target);
  if (!listr.Errors().empty()) {
    listr.ShowErrors();
    return false;
  }
  // An empty list ends the lookup without showing the dialog, unless new entries are allowed.
  if (dialog.lstPick().count() == 0 && !allowNew_) return false;

  dialog.setWindowTitle(Title.isEmpty() ? QStringLiteral("Look Up Utility") : Title);
  dialog.SetHelpContext(HelpContext);
  dialog.SetAllowNew(allowNew_);
  dialog.SetNewRequested(false);
  dialog.FinderIndex = FMFinderIndex;
  dialog.FinderNumber = FMFinderNumber;
  const bool accepted = zepa::ui::Exec(dialog) == QDialog::Accepted;

  bool result = false;
  QListWidgetItem* chosen = dialog.lstPick().currentItem();
  // A request for a new entry is tested before the list. It returns true with IEN "0" and no
  // record.
  if (accepted && dialog.NewRequested()) {
    isNew = true;
    SelectedIEN = QStringLiteral("0");
    result = true;
  } else if (accepted && chosen && chosen->isSelected()) {
    SelectedIndex = dialog.lstPick().row(chosen);
    SelectedRecord = ItemRecord(chosen);
    SelectedIEN = SelectedRecord ? SelectedRecord->IEN : QStringLiteral("-1");
    result = SelectedRecord != nullptr;
  }
  // The window's lister keeps every record the dialog listed, so it can find the choice.
  for (int i = 0; i < dialog.lstPick().count(); ++i)
    if (TFMRecordPtr record = ItemRecord(dialog.lstPick().item(i)))
      lister_->RecordList.Add(record->IEN, record);
  return result;
}

void TFMLookUp::LookUpEdit(TFMEdit& edit, const QString& fileNumber) {
  if (lister_) {
    lister_->FileNumber = fileNumber;
    lister_->ListerOptions = loReturnIXValues;
    lister_->ListerFlags = {};
    const QString text = edit.text();
    // A text containing "?" becomes an empty partial value; otherwise "abc" is looked up as "ABC".
    lister_->PartList = QStringList{text.contains(QLatin1Char('?')) ? QString() : text.toUpper()};
  }
  bool isNew = false;
  // Without a record there is nothing to put into the edit, so its entry text comes back.
  if (!Execute(isNew) || !SelectedRecord) {
    edit.setText(edit.EntryText());
    return;
  }
  // The shown text is the entry's first index value, which is why loReturnIXValues is set above. A
  // record without index values gives an empty text.
  edit.setText(SelectedRecord->IXValues.value(0));
  edit.ExternalValue = edit.text();
  edit.InternalValue = SelectedRecord->IEN;
  // The change is registered directly, without the edit's Commit, since the record already
  // supplies the internal value.
  if (TFMFiler* filer = edit.FMFiler()) filer->RegisterChange(&edit);
}
