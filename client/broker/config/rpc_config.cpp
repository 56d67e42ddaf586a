/*
 * Runs a dialog that lists the known servers and keeps the chosen server and port ready for
 * ChooseServer. A selection goes through cboServerClick, which stores the split entry first and
 * then looks up the address for display only.
 */
#include "client/broker/config/rpc_config.h"

#include <QPointer>
#include <QTimer>

#include "client/broker/config/add_server.h"
#include "client/broker/config/agent_help.h"
#include "client/broker/config/resolve_address.h"
#include "client/broker/config/server_list.h"
#include "client/ui/dialogs.h"
#include "client/ui/fixed_frame.h"
#include "ui_rpc_config.h"

namespace zepa::broker {

TrpcConfig::TrpcConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TrpcConfig>()),
      help_(settings::AgentHelpFile()) {
  ui_->setupUi(this);
  ui::FixedFrame(*this);
  ui_->cboServer->addItems(settings::KnownServers());
  connect(ui_->cboServer, &QComboBox::activated, this, &TrpcConfig::cboServerClick);
  connect(ui_->btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->New, &QPushButton::clicked, this, &TrpcConfig::NewClick);
  connect(ui_->btnHelp, &QPushButton::clicked, this, [] { ui::ShowHelp(0); });
  // The first address is looked up once the window shows, so a slow name service does not hold
  // the window back.
  ui_->cboServer->setCurrentIndex(0);
  QTimer::singleShot(0, this, [this] { cboServerClick(ui_->cboServer->currentIndex()); });
  // Set at once, so server() and port() already hold the first entry if they are read before the
  // delayed look-up starts.
  auto entry = settings::SplitServerEntry(ui_->cboServer->currentText());
  server_ = entry.server;
  ui_->pnlPort->setText(entry.port);
}

TrpcConfig::~TrpcConfig() = default;

QString TrpcConfig::server() const {
  return server_;
}
QString TrpcConfig::port() const {
  return ui_->pnlPort->text();
}

void TrpcConfig::cboServerClick(int index) {
  if (index < 0) return;
  auto entry = settings::SplitServerEntry(ui_->cboServer->itemText(index));
  server_ = entry.server;
  ui_->pnlPort->setText(entry.port);
  ui_->btnOk->setEnabled(true);
  // ResolveAddress processes events while it waits, so the window may be destroyed before it
  // returns; the pointer is then null and the label is left alone.
  QPointer<TrpcConfig> self(this);
  QString address = ResolveAddress(entry.server);
  if (self) ui_->pnlAddress->setText(address);
}

void TrpcConfig::NewClick() {
  TfrmAddServer add(this);
  if (ui::Exec(add) != QDialog::Accepted) return;
  QString entry = add.entry();
  settings::AddUserServer(entry);
  ui_->cboServer->addItem(entry);
  ui_->cboServer->setCurrentIndex(ui_->cboServer->count() - 1);
  // setCurrentIndex does not emit activated, so the handler is called directly to take over the
  // new server and port.
  cboServerClick(ui_->cboServer->currentIndex());
}

bool ChooseServer(QString& server, QString& port) {
  TrpcConfig window;
  // After a cancel, server and port keep the caller's values.
  if (ui::Exec(window) != QDialog::Accepted) return false;
  server = window.server();
  port = window.port();
  return true;
}

}  // namespace zepa::broker
