// What the main window offers every other window: the one broker, the status line and the
// refresh of the patient assignment overview. The main window installs itself at start; tests
// install a recording shell. Without a shell, status texts go nowhere and Broker() throws.
#pragma once

#include <QString>

class TRPCBroker;

namespace zepa::session {

class Shell {
 public:
  virtual ~Shell() = default;
  // The broker of every window and data-dictionary component.
  virtual TRPCBroker& Broker() = 0;
  // A short message in the status line that clears itself 7 seconds later.
  virtual void StatusMessage(const QString& text, bool beep) = 0;
  // Fixed status line `index` (0 empty, 1 "extensive list...  please wait...",
  // 2 "assignments filed"); it stays until replaced.
  virtual void StatusMemoMessage(int index, bool beep, bool highlight) = 0;
  // The open patient assignment overview, if any, reloads the patient's teams.
  virtual void RefreshPatientTeams() = 0;
};

// The installed shell, or nullptr.
Shell* CurrentShell();
// Installs `shell` (not owned; nullptr removes it) and returns the one it replaces.
Shell* InstallShell(Shell* shell);

// Shorthands through the installed shell. Broker() throws std::logic_error without a shell.
TRPCBroker& Broker();
void StatusMessage(const QString& text, bool beep);
void StatusMemoMessage(int index, bool beep, bool highlight);
void RefreshPatientTeams();

// True while the main window closes the windows of a session whose connection was lost: they
// close without asking about unsaved changes, which could no longer be filed.
bool SessionLost();
// Holds SessionLost() true for its life.
class SessionLostScope {
 public:
  SessionLostScope();
  ~SessionLostScope();
  SessionLostScope(const SessionLostScope&) = delete;
  SessionLostScope& operator=(const SessionLostScope&) = delete;
};

}  // namespace zepa::session
