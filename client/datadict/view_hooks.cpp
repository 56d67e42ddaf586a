/*
 * Routes errors, help and focus queries to whichever hook is installed at the moment of the call,
 * so a hook filled later takes effect from the next call on.
 */
#include "client/datadict/view_hooks.h"

#include <QtGlobal>

DataDictUiHooks& DataDictUi() {
  // Built on the first call, so it is ready even for code that fills hooks during static
  // initialization.
  static DataDictUiHooks hooks;
  return hooks;
}

namespace zepa::datadict {

void ShowErrorWindow(const TFMErrorObj& error, bool helpAvailable, const TFMHelpList& help) {
  if (DataDictUi().showError)
    DataDictUi().showError(error, helpAvailable, help);
  else
    qWarning("Error # %s: %s", qUtf8Printable(error.ErrorNumber),
             qUtf8Printable(error.MessageLines.join(QLatin1Char(' '))));
}

void ShowHelpWindow(const TFMHelpObj& help) {
  if (DataDictUi().showHelp)
    DataDictUi().showHelp(help);
  else
    qWarning("Help: %s", qUtf8Printable(help.HelpLines.join(QLatin1Char(' '))));
}

TFMDataControl* FocusedControl(QObject* owner) {
  return DataDictUi().focusedControl ? DataDictUi().focusedControl(owner) : nullptr;
}

}  // namespace zepa::datadict
