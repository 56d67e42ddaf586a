// "Connect To": the choice of a known server and its port, with the address of the chosen name.
#pragma once

#include <QDialog>

#include <memory>

#include "client/ui/help.h"

namespace Ui {
class TrpcConfig;
}

namespace zepa::broker {

class TrpcConfig : public QDialog {
  Q_OBJECT

 public:
  explicit TrpcConfig(QWidget* parent = nullptr);
  ~TrpcConfig() override;

  // The server of the chosen entry and the port shown.
  QString server() const;
  QString port() const;

 private:
  void cboServerClick(int index);
  void NewClick();

  std::unique_ptr<Ui::TrpcConfig> ui_;
  ui::HelpFileScope help_;
  QString server_;
};

// Shows "Connect To"; true with the chosen server and port when it ends with OK.
bool ChooseServer(QString& server, QString& port);

}  // namespace zepa::broker
