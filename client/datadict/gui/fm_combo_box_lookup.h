// TFMComboBoxLookUp: an editable combo box that searches the server as the user types and
// pages through the whole file with a " <<< More >>> " item.
#pragma once

#include "client/datadict/gui/fm_combo_box.h"

class TFMComboBoxLookUp : public TFMComboBox {
  Q_OBJECT
 public:
  static const QString kMoreItem;

  explicit TFMComboBoxLookUp(QWidget* parent = nullptr);

  QString FMFinderNumber = QStringLiteral("*");
  QString FMFinderIndex;

  // Searching is on with a lister and an editable box.
  bool LookUpActive() const;
  // Opening the list: "?" or nothing lists the whole file, other text searches.
  void ShowDropDownList();
  // Lists only the entry the control holds, and selects it.
  void ReloadCurrent();
  QString SelectedIEN() const;

  void Fill(const TFMFieldObj& field) override;
  void showPopup() override;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void RecordEntryState() override;
  void Leaving() override;
  void TextOrSelectionChanged() override;

 private:
  // The work of opening the list. False when a refusal or a message ended it.
  bool PrepareDropDown();
  void ListWholeFile();
  bool Search(const QString& text);
  void ItemActivated(int index);
  void AddMoreItem();
  bool IsItem(const QString& text) const;
  void ClearItemsKeepText();
  void CaretToEnd();
  void UpdateModified();

  QString entryIEN_;
};
