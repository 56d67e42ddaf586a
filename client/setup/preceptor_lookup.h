// TfrmPreceptLkp, "Select Preceptor Position": lists the positions that may precept a position.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TFMLister;
class TRPCBroker;

namespace zepa::setup {

class TfrmPreceptLkp : public QDialog {
  Q_OBJECT
 public:
  TfrmPreceptLkp(TRPCBroker& broker, const QString& positionIEN, QWidget* parent = nullptr);

  QString SelectedIEN, SelectedName;

  TFMLister* ltrPreceptors;
  QListWidget* lstPreceptors;
  QPushButton *OKBtn, *CancelBtn;

 private:
  void Choose();
};

}  // namespace zepa::setup
