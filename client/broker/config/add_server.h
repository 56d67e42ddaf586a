// "Add Server": a server name or address and the port of its broker listener.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmAddServer;
}

namespace zepa::broker {

class TfrmAddServer : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAddServer(QWidget* parent = nullptr);
  ~TfrmAddServer() override;

  // The server list entry: address + "," + port.
  QString entry() const;

 private:
  void updateOk();

  std::unique_ptr<Ui::TfrmAddServer> ui_;
};

}  // namespace zepa::broker
