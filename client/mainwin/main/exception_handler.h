// The application's last resort for exceptions that no window handled: every exception that
// escapes an event handler or a main window command is shown with its class name and message,
// and the user may end the application.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class EBrokerError;

namespace zepa::mainwin {

// The class name (ExceptionClassName of the server helpers), "\r" and the exception's message.
QString ExceptionText(const std::exception& e);

class ExceptionHandler {
 public:
  // Whether child windows are open (the main window answers); none when unset.
  std::function<bool()> childWindowsOpen;
  // Ends the application; tests replace it to observe the choice. By default the event loops
  // are left with exit code 1.
  std::function<void()> endApplication;
  // A plain sentence shown after a broker error's own text (the main window answers); none
  // when unset or empty.
  std::function<QString(const EBrokerError&)> explainBrokerError;

  // Shows the exception and ends the application when the user chooses so.
  void Handle(std::exception_ptr error);

 private:
  void End();
};

// The one handler of the application.
ExceptionHandler& AppExceptionHandler();

// Runs `command`; an exception escaping it goes to the application's handler.
void RunGuarded(const std::function<void()>& command);

// The application object: it passes every exception that escapes event delivery to the handler.
class TZepaApplication : public QApplication {
  Q_OBJECT
 public:
  TZepaApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zepa::mainwin
