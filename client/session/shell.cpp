#include "client/session/shell.h"

#include <stdexcept>

// The session links no widgets: a link that brings Qt Widgets in, directly or through another
// library, stops the build here.
#ifdef QT_WIDGETS_LIB
#error "the session layer links Qt Widgets"
#endif

namespace zepa::session {
namespace {
Shell* installed = nullptr;
int sessionLost = 0;
}  // namespace

bool SessionLost() {
  return sessionLost > 0;
}

SessionLostScope::SessionLostScope() {
  ++sessionLost;
}

SessionLostScope::~SessionLostScope() {
  --sessionLost;
}

Shell* CurrentShell() {
  return installed;
}

Shell* InstallShell(Shell* shell) {
  Shell* previous = installed;
  installed = shell;
  return previous;
}

TRPCBroker& Broker() {
  if (!installed) throw std::logic_error("no main window: the broker is not available");
  return installed->Broker();
}

void StatusMessage(const QString& text, bool beep) {
  if (installed) installed->StatusMessage(text, beep);
}

void StatusMemoMessage(int index, bool beep, bool highlight) {
  if (installed) installed->StatusMemoMessage(index, beep, highlight);
}

void RefreshPatientTeams() {
  if (installed) installed->RefreshPatientTeams();
}

}  // namespace zepa::session
