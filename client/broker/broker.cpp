#include "client/broker/broker.h"

#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>

#include <cerrno>

#include <optional>

#include "client/broker/broker_connections.h"
#include "client/broker/client_agent.h"
#include "client/broker/config/settings.h"
#include "client/broker/signon.h"
#include "client/broker/transport.h"
#include "client/broker/wire_text.h"
#include "common/cipher.h"

using namespace zepa::broker;

namespace {

QString StartValue(const char* name, const char* fallback) {
  return zepa::settings::Read(zepa::settings::Root::Machine, zepa::settings::kBrokerKey,
                              QString::fromLatin1(name), QString::fromLatin1(fallback));
}

// Codes 10050 to 10058 count as a lost connection, so 10054 does and kInterruptedCode, 10004, does
// not: by its code alone, a call abandoned by the time limit leaves the broker connected.
bool LosesConnection(const EBrokerError& e) {
  return (e.ErrorCode() >= 10050 && e.ErrorCode() <= 10058) ||
         e.FunctionText() == QLatin1String("connection lost");
}

}  // namespace

TRPCBroker::TRPCBroker(QObject* parent)
    : QObject(parent),
      login_(new TOrvikLogin(this)),
      param_(new TParams(this)),
      user_(new TOrvikUser(this)),
      socket_(transport::kNoSocket),
      keepAlive_(new QTimer(this)) {
  clearParameters_ = StartValue("ClearParameters", "1") == QLatin1String("1");
  clearResults_ = StartValue("ClearResults", "1") == QLatin1String("1");
  server_ = StartValue("Server", "BROKERSERVER").left(255);
  bool ok = false;
  int port = StartValue("ListenerPort", "9200").toInt(&ok);
  listenerPort_ = ok ? port : 9200;
  keepAlive_->setSingleShot(true);
  connect(keepAlive_, &QTimer::timeout, this, &TRPCBroker::KeepAliveDue);
}

TRPCBroker::~TRPCBroker() {
  if (connected_) Disconnect();
}

// --- properties ------------------------------------------------------------------------------

void TRPCBroker::setClearParameters(bool on) {
  clearParameters_ = on;
  if (on) param_->Clear();
}

void TRPCBroker::setClearResults(bool on) {
  clearResults_ = on;
  if (on) results_.clear();
}

void TRPCBroker::setConnected(bool on) {
  if (on)
    Connect();
  else
    Disconnect();
}

void TRPCBroker::setRemoteProcedure(const QString& name) {
  remoteProcedure_ = name.left(100);
  procedureBytes_ = WireBytes(remoteProcedure_);
}
void TRPCBroker::setRpcVersion(const QString& version) {
  rpcVersion_ = version.left(255);
  versionBytes_ = WireBytes(rpcVersion_);
}
void TRPCBroker::setPresetCodes(const QString& codes) {
  presetCodes_ = codes.left(255);
}

void TRPCBroker::setServer(const QString& server) {
  QString text = server.left(255);
  if (connected_ && text != server_) Disconnect();
  server_ = text;
}

void TRPCBroker::setTimeLimit(int seconds) {
  timeLimit_ = std::max(seconds, kMinTimeLimit);
}

int TRPCBroker::KeepAliveInterval() const {
  return keepAliveInterval_;
}
void TRPCBroker::setKeepAliveInterval(int ms) {
  keepAliveInterval_ = ms;
  if (keepAlive_->isActive()) keepAlive_->start(ms);
}

QString TRPCBroker::ConnectionText() const {
  return server_ + QLatin1Char(':') + QString::number(listenerPort_);
}

// --- connecting ------------------------------------------------------------------------------

void TRPCBroker::Connect() {
  if (connected_ || connecting_) return;
  rpcbErrMsg_.clear();
  login_->ErrorText.clear();
  connecting_ = true;
  bool opened = false, joined = false;
  try {
    // A broker handed a socket joins that connection; any other opens and signs on.
    if (socket_ == transport::kNoSocket) {
      StartClientAgent();
      socket_ = transport::Open(debugMode_, server_, listenerPort_, timeLimit_);
      opened = true;
      SignOn(*this);
    }
    keepAlive_->start(keepAliveInterval_);
    connections::Add(ConnectionText(), this, socket_);
    joined = true;
    if (opened) CreateContext(QString());
    connected_ = true;
    connecting_ = false;
    if (opened) {
      idleWatch_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
      connect(idleWatch_, &QSocketNotifier::activated, this, &TRPCBroker::IdleSocketReadable);
    }
  } catch (const EBrokerError& e) {
    keepAlive_->stop();
    if (joined) connections::Remove(this);
    if (opened) transport::StopQuietly(socket_);
    socket_ = transport::kNoSocket;
    connecting_ = false;
    ReportFailure(e);
  }
}

void TRPCBroker::Disconnect() {
  if (!connected_) return;
  connected_ = false;
  keepAlive_->stop();
  delete idleWatch_;
  idleWatch_ = nullptr;
  if (!connections::Remove(this)) transport::StopQuietly(socket_);
  socket_ = transport::kNoSocket;
}

// --- calls -----------------------------------------------------------------------------------

void TRPCBroker::ReportFailure(const EBrokerError& error) {
  rpcbErrMsg_ = error.Message();
  if (!login_->ErrorText.isEmpty()) rpcbErrMsg_ += QLatin1Char('\n') + login_->ErrorText;
  if (OnNetError)
    OnNetError(*this);
  else if (showErrorMsgs_ == semRaise)
    throw error;
}

std::string TRPCBroker::Execute() {
  rpcbErrMsg_.clear();
  if (!connected_ && !connecting_) {
    Connect();
    if (!connected_) return {};  // the failure has been reported by the connect
  }
  std::string reply;
  std::optional<EBrokerError> failure;
  bool lost = false;
  inCall_ = true;
  if (idleWatch_) idleWatch_->setEnabled(false);
  try {
    if (!procedureBytes_) Unsendable(QStringLiteral("RemoteProcedure"), remoteProcedure_);
    if (!versionBytes_) Unsendable(QStringLiteral("RpcVersion"), rpcVersion_);
    emit callSent(remoteProcedure_);
    transport::Reply r = transport::Call(socket_, *procedureBytes_, *versionBytes_,
                                         param_->WireParams(), timeLimit_);
    reply = std::move(r.data);
    if (!r.security.empty())
      failure.emplace(FromWire(r.security), QStringLiteral("Error Returned"), 0, CodeText(0));
  } catch (const EBrokerError& e) {
    failure = e;
    if (LosesConnection(e)) {
      lost = connected_;
      Disconnect();
    }
  }
  inCall_ = false;
  if (idleWatch_) idleWatch_->setEnabled(true);
  lastCall_ = std::chrono::steady_clock::now();
  if (clearParameters_) param_->Clear();
  if (lost) emit connectionLost();
  if (failure) ReportFailure(*failure);
  return reply;
}

QString TRPCBroker::CallToText() {
  return FromWire(Execute());
}

QString TRPCBroker::CallToString() {
  return CallToText();
}

void TRPCBroker::CallToList(QStringList& list) {
  list = ReplyLines(Execute());
}

void TRPCBroker::Call() {
  if (clearResults_) results_.clear();  // keeps the list's storage for the lines that follow
  AppendReplyLines(results_, Execute());
}

bool TRPCBroker::CreateContext(const QString& name) {
  if (!connected_ && !connecting_) {
    Connect();
    if (!connected_) return false;
  }
  // A temporary broker on the same socket makes the call, as a second user of the connection.
  TRPCBroker temp(this);
  // With a socket already set, the temporary broker's Connect joins instead of signing on; the
  // same server and port give it the same list text, which Remove compares.
  temp.socket_ = socket_;
  temp.showErrorMsgs_ = showErrorMsgs_;
  temp.server_ = server_;
  temp.listenerPort_ = listenerPort_;
  temp.debugMode_ = debugMode_;
  temp.timeLimit_ = timeLimit_;
  temp.setRemoteProcedure(QStringLiteral("XWB CREATE CONTEXT"));
  QString answer;
  try {
    TParamRecord& p = temp.Param()[0];
    p.setKind(TParamType::literal);
    p.setValue(FromWire(zepa::Encipher(ToWire(name, QStringLiteral("context name")))));
    answer = temp.CallToString();
  } catch (const EBrokerError& e) {
    if (connecting_) throw;  // the connect reports it
    ReportFailure(e);
    return false;
  }
  // Under semQuiet the temporary broker does not throw, so its message has to be copied before it
  // is destroyed.
  if (!temp.rpcbErrMsg_.isEmpty()) rpcbErrMsg_ = temp.rpcbErrMsg_;
  return answer == QLatin1String("1");
}

void TRPCBroker::KeepAliveTick() {
  TParams saved;
  saved.Assign(*param_);
  const QString procedure = remoteProcedure_, version = rpcVersion_;
  const bool clear = clearParameters_;
  // Runs on a throw as well. The clear flag goes back first, because setting it to true empties
  // Param and would wipe the restored parameters.
  auto restore = qScopeGuard([&] {
    setClearParameters(clear);
    param_->Assign(saved);
    setRemoteProcedure(procedure);
    setRpcVersion(version);
  });
  setClearParameters(true);
  setRemoteProcedure(QStringLiteral("XWB IM HERE"));
  setRpcVersion(QStringLiteral("1.106"));
  try {
    CallToString();
  } catch (const EBrokerError& e) {
    if (!OnKeepAliveError) throw;
    OnKeepAliveError(*this, e.Message());
  }
}

void TRPCBroker::IdleSocketReadable() {
  if (inCall_ || !connected_) return;
  char byte = 0;
  const ssize_t n = ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) {
    // Bytes nobody asked for: the next call's reply reader will meet them. Watching on would
    // only spin.
    idleWatch_->setEnabled(false);
    return;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  // Closed by the server (0) or broken: the same loss a call would have found.
  const EBrokerError lost = NetError(QStringLiteral("connection lost"), 0);
  rpcbErrMsg_ = lost.Message();
  Disconnect();
  emit connectionLost();
  if (OnKeepAliveError) OnKeepAliveError(*this, lost.Message());
}

void TRPCBroker::KeepAliveDue() {
  using namespace std::chrono;
  auto due = lastCall_ + milliseconds(keepAliveInterval_);
  auto now = steady_clock::now();
  if (inCall_ || now < due) {
    // With an interval of 81000 ms and the last call 20000 ms ago, the timer is set for the
    // remaining 61000 ms. Rounding up keeps it from being set a fraction of a millisecond short. A
    // call still running has no end time yet, so a whole interval is waited.
    keepAlive_->start(inCall_ ? keepAliveInterval_ : int(ceil<milliseconds>(due - now).count()));
    return;
  }
  keepAlive_->start(keepAliveInterval_);  // armed first, as the tick may raise
  KeepAliveTick();
}
