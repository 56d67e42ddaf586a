// TRPCBroker: the component through which the client talks to the server. It holds the
// connection settings, connects and signs on when first needed, runs one remote procedure at a
// time, keeps the connection alive with a timer, opens application contexts and shares one
// connection between brokers on the same server and port.
//
// Failures are EBrokerError. After a failed connect or call RPCBErrMsg holds the message; then
// OnNetError is called when set, else the error is raised under semRaise and swallowed under
// semQuiet. A keep-alive failure with no OnKeepAliveError is raised from the timer's slot, so
// the application's QCoreApplication::notify() must catch it.
//
// Between calls the broker watches its idle connection: a server that closes it (stopped, or
// gone) is noticed at once, not at the next call or keep-alive. The broker disconnects, emits
// connectionLost and tells OnKeepAliveError, when set; it raises nothing then.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "client/broker/broker_error.h"
#include "client/broker/login.h"
#include "client/broker/params.h"

class QSocketNotifier;
class QTimer;

enum TShowErrorMsgs { semRaise, semQuiet };

class TRPCBroker : public QObject {
  Q_OBJECT
 public:
  static constexpr int kKeepAliveStart = 81000;  // ms, until the broker information says more
  static constexpr int kMinTimeLimit = 30;       // seconds

  // Start values come from the machine store "Software\Orvik\Broker" (missing values are
  // written there with their defaults).
  explicit TRPCBroker(QObject* parent = nullptr);
  ~TRPCBroker() override;

  bool ClearParameters() const { return clearParameters_; }
  void setClearParameters(bool on);  // true clears Param at once
  bool ClearResults() const { return clearResults_; }
  void setClearResults(bool on);  // true clears Results at once
  bool Connected() const { return connected_; }
  void setConnected(bool on);  // true connects and signs on; false disconnects
  bool DebugMode() const { return debugMode_; }
  void setDebugMode(bool on) { debugMode_ = on; }
  int ListenerPort() const { return listenerPort_; }
  void setListenerPort(int port) { listenerPort_ = port; }
  const QStringList& Results() const { return results_; }
  void setResults(const QStringList& lines) { results_ = lines; }
  const QString& RemoteProcedure() const { return remoteProcedure_; }
  void setRemoteProcedure(const QString& name);  // cut to 100 characters
  const QString& RpcVersion() const { return rpcVersion_; }
  void setRpcVersion(const QString& version);  // cut to 255 characters
  const QString& Server() const { return server_; }
  // Cut to 255 characters; a different text (case included) disconnects first.
  void setServer(const QString& server);
  bool KernelLogIn() const { return kernelLogIn_; }
  void setKernelLogIn(bool on) { kernelLogIn_ = on; }
  TShowErrorMsgs ShowErrorMsgs() const { return showErrorMsgs_; }
  void setShowErrorMsgs(TShowErrorMsgs how) { showErrorMsgs_ = how; }
  TOrvikLogin& LogIn() { return *login_; }

  TParams& Param() { return *param_; }
  int TimeLimit() const { return timeLimit_; }
  void setTimeLimit(int seconds);  // stores at least 30
  TOrvikUser& User() { return *user_; }
  const QString& RPCBErrMsg() const { return rpcbErrMsg_; }
  const QString& PresetCodes() const { return presetCodes_; }
  void setPresetCodes(const QString& codes);  // access ";" verify, cut to 255 characters
  int KeepAliveInterval() const;
  void setKeepAliveInterval(int ms);

  std::function<void(TRPCBroker&)> OnNetError;
  std::function<void(TRPCBroker&, const QString&)> OnKeepAliveError;

  // Runs RemoteProcedure with Param and appends the reply lines to Results (cleared first
  // when ClearResults).
  void Call();
  // Runs the procedure and replaces the list's lines with the reply lines.
  void CallToList(QStringList& list);
  // Runs the procedure and returns the reply data whole.
  QString CallToText();
  QString CallToString();
  // Opens the named application context; true when the server answers "1".
  bool CreateContext(const QString& name);

  // Reports a failure as a call does: sets RPCBErrMsg (with "\n" and the sign-on ErrorText
  // when there is one), then calls OnNetError, else raises under semRaise.
  void ReportFailure(const EBrokerError& error);

 signals:
  // A call or the keep-alive found the connection gone; the broker has disconnected.
  void connectionLost();
  // A remote procedure is about to be sent (keep-alives included).
  void callSent(const QString& procedure);

 public slots:
  // The keep-alive: "XWB IM HERE", leaving Param, RemoteProcedure, RpcVersion and Results as
  // they were.
  void KeepAliveTick();

 private:
  void Connect();
  void Disconnect();
  // The timer's tick: the keep-alive goes one interval after the last call, never during one.
  void KeepAliveDue();
  // The idle connection became readable: the server closed it, or sent what nobody asked for.
  void IdleSocketReadable();
  // The reply data of one call, failures handled as the call forms share them.
  std::string Execute();
  QString ConnectionText() const;

  bool clearParameters_ = true, clearResults_ = true;
  bool connected_ = false, connecting_ = false, debugMode_ = false, kernelLogIn_ = true;
  int listenerPort_ = 9200;
  QStringList results_;
  QString remoteProcedure_, rpcVersion_ = QStringLiteral("0"), server_;
  // The wire bytes of the name and version, made when they are set; none when they cannot travel.
  std::optional<std::string> procedureBytes_ = std::string(), versionBytes_ = std::string("0");
  TShowErrorMsgs showErrorMsgs_ = semRaise;
  TOrvikLogin* login_;
  TParams* param_;
  int timeLimit_ = kMinTimeLimit;
  TOrvikUser* user_;
  QString rpcbErrMsg_, presetCodes_;
  int socket_;
  QTimer* keepAlive_;  // single-shot, armed for the next moment a keep-alive may be due
  QSocketNotifier* idleWatch_ = nullptr;  // on the socket this broker opened, between calls
  int keepAliveInterval_ = kKeepAliveStart;
  bool inCall_ = false;
  std::chrono::steady_clock::time_point lastCall_;  // when the last call ended
};
