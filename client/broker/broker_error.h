// EBrokerError, the exception of every network, sign-on and server failure, and the error table
// that names its codes.
#pragma once

#include <QString>

#include <exception>
#include <string>

class EBrokerError : public std::exception {
 public:
  // An error whose message is given as it is ("Error Returned" of a reply's first header).
  EBrokerError(const QString& message, const QString& functionText, int errorCode,
               const QString& codeText);

  const QString& Message() const { return message_; }
  const QString& FunctionText() const { return functionText_; }
  int ErrorCode() const { return errorCode_; }
  const QString& CodeText() const { return codeText_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString message_, functionText_;
  int errorCode_;
  QString codeText_;
  std::string what_;
};

namespace zepa::broker {

// The broker's own codes.
inline constexpr int kServerErrorCode = 20002;  // "M Error - Use ^XTER"
inline constexpr int kSignonFailedCode = 20004;
inline constexpr int kInterruptedCode = 10004;  // the call was abandoned by the time limit
inline constexpr int kMessageSizeCode = 10040;
inline constexpr int kInvalidArgumentCode = 10022;

// The text of an error code: a Windows Sockets name, a broker text, or the code's digits.
QString CodeText(int code);

// The network error: "Error encountered.\r\nFunction was: " + function text + "\r\n" +
// "Error was: " + the code's text. A negative code is taken as 0.
EBrokerError NetError(const QString& functionText, int code);

}  // namespace zepa::broker
