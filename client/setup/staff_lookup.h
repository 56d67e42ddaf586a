// TfrmStaffLookUp, "Staff Lookup": finds the people who may hold a position by the start of
// their name, within the position's user class when it has one.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TRPCBroker;

namespace zepa::setup {

class TfrmStaffLookUp : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinimumText = 3;

  explicit TfrmStaffLookUp(TRPCBroker& broker, QWidget* parent = nullptr);

  QString UserClass = QStringLiteral("-1");  // internal value "^" name, or "-1"
  QString PositionPC;                        // piece 3 of the position's node
  QString SelectedIEN, SelectedName;

  // One list line of a match line of the server.
  static QString ListLine(const QString& match);

  void Search();

  QLineEdit* txtLookup;
  QListWidget* LookupList;
  QPushButton *cmdSearch, *OKBtn, *CancelBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose();
  QString ClassIEN() const;

  TRPCBroker& broker_;
};

}  // namespace zepa::setup
