// What the data-dictionary components need from a user interface, as hooks that the widget
// library fills (InstallDataDictWidgets). The components link no GUI; with a hook left empty
// what would have been shown goes to the warning log so it is not lost.
#pragma once

#include <QString>

#include <functional>

#include "client/datadict/value_objects.h"

class QObject;
class TFMDataControl;
class TFMFiler;

struct DataDictUiHooks {
  // The modal error window, and the modal help window.
  std::function<void(const TFMErrorObj&, bool helpAvailable, const TFMHelpList&)> showError;
  std::function<void(const TFMHelpObj&)> showHelp;
  // The data-aware control that has the focus in the form `owner` belongs to, or none.
  std::function<TFMDataControl*(QObject* owner)> focusedControl;
  // Shows the filer's problem list in its window (made on first use), or closes that window.
  std::function<void(TFMFiler&)> showProblemList;
  std::function<void(TFMFiler&)> closeProblemList;
};

DataDictUiHooks& DataDictUi();

namespace zepa::datadict {

void ShowErrorWindow(const TFMErrorObj& error, bool helpAvailable, const TFMHelpList& help);
void ShowHelpWindow(const TFMHelpObj& help);
TFMDataControl* FocusedControl(QObject* owner);

}  // namespace zepa::datadict
