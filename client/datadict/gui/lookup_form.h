// TfrmLookUp: the modal lookup dialog. It lists the entries of its private lister (a copy of a
// window's lister), pages with More, searches with Find and can ask for a new entry.
#pragma once

#include <QDialog>

#include <memory>

class QListWidget;
class TFMLister;

namespace Ui {
class TfrmLookUp;
}

class TfrmLookUp : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDefaultHelpContext = 10000;

  explicit TfrmLookUp(QWidget* parent = nullptr);
  ~TfrmLookUp() override;

  TFMLister& Listr() const { return *listr_; }
  QListWidget& lstPick() const;
  bool NewRequested() const;  // chkNew
  void SetNewRequested(bool on);
  void SetAllowNew(bool on);
  void SetHelpContext(int context);  // below 1 hides the help button
  QString FinderIndex, FinderNumber;

  // Lists from the start again.
  void ReloadList();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MoreBtnClick();
  void cmdFindClick();
  void cmdNewClick();
  void OKBtnClick();
  void SelectItem(int row);
  void UpdateMoreButton();

  std::unique_ptr<Ui::TfrmLookUp> ui_;
  TFMLister* listr_;
  int helpContext_ = kDefaultHelpContext;
};
