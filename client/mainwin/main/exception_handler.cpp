/*
 * Shows exceptions nobody else caught and lets the user end the application. They arrive by two
 * routes, RunGuarded around a single command and TZepaApplication::notify around event delivery,
 * and both hand the current exception to the one shared handler. The handler's three callbacks are
 * optional, and each is tested before it is called.
 */
#include "client/mainwin/main/exception_handler.h"

#include "client/broker/broker_error.h"
#include "client/mainwin/helpers/call_warning.h"
#include "client/mainwin/main/memory_check.h"
#include "client/ui/dialogs.h"

namespace zepa::mainwin {
namespace {

using ui::Button;
using ui::MsgKind;

// The topic the boxes' Help opens.
constexpr int kHelpContext = 80000;

QString MessageOf(const std::exception& e) {
  // A broker error carries its text in Message(), so it is preferred to what().
  if (const auto* broker = dynamic_cast<const EBrokerError*>(&e)) return broker->Message();
  return QString::fromUtf8(e.what());
}

}  // namespace

QString ExceptionText(const std::exception& e) {
  return ExceptionClassName(e) + QLatin1Char('\r') + MessageOf(e);
}

// By default this only asks the event loops to stop and then returns, so code after it still runs.
void ExceptionHandler::End() {
  if (endApplication)
    endApplication();
  else
    QCoreApplication::exit(1);
}

void ExceptionHandler::Handle(std::exception_ptr error) {
  try {
    // Rethrowing lets the catch clauses sort the exception by type. The memory clause has to stand
    // before the std::exception one, which would otherwise take it.
    std::rethrow_exception(error);
  } catch (const EInsufficientMemory& e) {
    const QString text = MessageOf(e);
    // With no child window open there is nothing to go back to, so the application ends after the
    // box whatever the button.
    if (!childWindowsOpen || !childWindowsOpen()) {
      ui::MessageDlg(MsgKind::Warning, text, Button::Ok | Button::Help, kHelpContext);
      End();
    } else if (ui::MessageDlg(MsgKind::Warning, text, Button::Ok | Button::Abort | Button::Help,
                              kHelpContext) == Button::Abort) {
      End();
    }
  } catch (const std::exception& e) {
    QString text = ExceptionText(e);
    if (const auto* broker = dynamic_cast<const EBrokerError*>(&e); broker && explainBrokerError)
      if (const QString plain = explainBrokerError(*broker); !plain.isEmpty())
        text += QStringLiteral("\r\r") + plain;
    if (ui::MessageDlg(MsgKind::Warning, text, Button::Abort | Button::Ignore | Button::Help,
                       kHelpContext) == Button::Abort)
      End();
  } catch (...) {
    // Something thrown that is not a std::exception has no class name or message to read, so a
    // fixed text is shown.
    if (ui::MessageDlg(MsgKind::Warning, QStringLiteral("Exception\rUnknown error."),
                       Button::Abort | Button::Ignore | Button::Help,
                       kHelpContext) == Button::Abort)
      End();
  }
}

ExceptionHandler& AppExceptionHandler() {
  static ExceptionHandler handler;
  return handler;
}

void RunGuarded(const std::function<void()>& command) {
  try {
    // Catching here keeps the exception from unwinding through Qt's signal code. If the user
    // ignores it, the caller carries on as if the command had returned.
    command();
  } catch (...) {
    AppExceptionHandler().Handle(std::current_exception());
  }
}

TZepaApplication::TZepaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TZepaApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    AppExceptionHandler().Handle(std::current_exception());
    // The event counts as handled, so Qt does not offer it to anyone else after the failure.
    return true;
  }
}

}  // namespace zepa::mainwin
