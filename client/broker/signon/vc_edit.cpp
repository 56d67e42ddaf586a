/*
 * Runs one change window per request and passes a failed call on to the caller once that window
 * has closed. The window only stores the exception, because Qt does not support exceptions thrown
 * through its event handling.
 */
#include "client/broker/signon/vc_edit.h"

#include <exception>

#include "client/broker/remote_call.h"
#include "client/broker/signon/vc_edit_form.h"
#include "client/ui/dialogs.h"

namespace zepa::broker {

TVCEdit::TVCEdit(TRPCBroker* broker, QObject* parent) : QObject(parent), broker_(broker) {}

bool TVCEdit::ChangeVCKnowOldVC(const QString& oldCode, QWidget* parent) {
  TfrmVCEdit window(*this, oldCode, parent);
  bool changed = ui::Exec(window) == QDialog::Accepted;
  if (window.failure()) std::rethrow_exception(window.failure());
  return changed;
}

QString TVCEdit::helpText() {
  if (!helpRead_) {
    serverHelp_ = CallLines(*broker_, QStringLiteral("XUS AV HELP")).value(0);
    // Set only after the call has returned, so a failed call is tried again at the next request.
    helpRead_ = true;
  }
  return QStringLiteral("Enter a new verify code and then confirm it.\r\r") + serverHelp_;
}

}  // namespace zepa::broker
