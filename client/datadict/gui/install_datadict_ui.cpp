#include "client/datadict/gui/install_datadict_ui.h"

#include <QApplication>
#include <QWidget>

#include "client/datadict/data_control.h"
#include "client/datadict/filer.h"
#include "client/datadict/gui/data_problem_list.h"
#include "client/datadict/gui/display_error.h"
#include "client/datadict/gui/display_help.h"
#include "client/datadict/view_hooks.h"
#include "client/ui/dialogs.h"

namespace {

void ShowError(const TFMErrorObj& error, bool helpAvailable, const TFMHelpList& help) {
  TFrmDisplayError window(error, helpAvailable, help, QApplication::activeWindow());
  zepa::ui::Exec(window);
}

void ShowHelp(const TFMHelpObj& help) {
  TFrmDisplayHelp window(help, QApplication::activeWindow());
  zepa::ui::Exec(window);
}

// The data-aware control that holds the focus of the owner's form: the focused widget or the
// control it belongs to (the line edit of a combo box, a button of a radio group).
TFMDataControl* FocusedControl(QObject* owner) {
  auto* form = qobject_cast<QWidget*>(owner);
  if (!form) return nullptr;
  for (QWidget* w = form->window()->focusWidget(); w; w = w->parentWidget())
    if (auto* control = dynamic_cast<TFMDataControl*>(w)) return control;
  return nullptr;
}

void ShowProblemList(TFMFiler& filer) {
  auto* window = qobject_cast<TfrmDataProblemList*>(filer.ProblemWindow.data());
  if (!window) {
    auto* owner = qobject_cast<QWidget*>(filer.parent());
    window = new TfrmDataProblemList(owner ? owner->window() : nullptr);
    window->setObjectName(QStringLiteral("frmDataProblemList"));
    // Without an owner form the window goes with the filer.
    if (!owner) QObject::connect(&filer, &QObject::destroyed, window, &QObject::deleteLater);
    filer.ProblemWindow = window;
  }
  window->ShowProblems(filer);
  window->show();
  window->raise();
}

void CloseProblemList(TFMFiler& filer) {
  if (auto* window = qobject_cast<QWidget*>(filer.ProblemWindow.data())) window->close();
}

}  // namespace

void InstallDataDictWidgets() {
  DataDictUiHooks& hooks = DataDictUi();
  hooks.showError = ShowError;
  hooks.showHelp = ShowHelp;
  hooks.focusedControl = FocusedControl;
  hooks.showProblemList = ShowProblemList;
  hooks.closeProblemList = CloseProblemList;
}
