// What the broker needs from a user interface, as hooks that the GUI layer fills at start-up.
// The broker itself links no GUI; with a hook left empty the broker does without it (no
// cursor, no message, no sign-on window, no division chosen).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TRPCBroker;

struct BrokerUiHooks {
  std::function<void()> busyCursor, restoreCursor;  // hourglass on/off
  std::function<void(const QString&)> showMessage;  // a modal information box
  // The sign-on with the window, steps 1 to 5: true when the user is signed on; on failure the
  // broker's LogIn().ErrorText says why. Saving and restoring the broker's members, the user
  // information after success and the failure handling stay with the broker.
  std::function<bool(TRPCBroker&)> windowSignOn;
  // TSelDivForm. Given the result lines of "XUS DIVISION GET" (line 0 the count, then one
  // record per division; zepa::broker::DivisionItems builds the items), returns the chosen
  // item's text "(station) name", or "" when none was chosen.
  std::function<QString(const QStringList&)> chooseDivision;
};

BrokerUiHooks& BrokerUi();

namespace zepa::broker {

// Shows the hourglass for its lifetime.
class BusyCursor {
 public:
  explicit BusyCursor(bool show = true);
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_;
};

// Shows a message through the hook; without one it goes to standard error so it is not lost.
void ShowMessage(const QString& text);

}  // namespace zepa::broker
