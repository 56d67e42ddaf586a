/*
 * Passes the broker's cursor and message needs to one shared set of hooks, testing each before it
 * is called.
 */
#include "client/broker/broker_ui.h"

#include <cstdio>

BrokerUiHooks& BrokerUi() {
  static BrokerUiHooks hooks;
  return hooks;
}

namespace zepa::broker {

// shown_ records whether the cursor was really set, so the destructor restores only what was
// shown.
BusyCursor::BusyCursor(bool show) : shown_(show && BrokerUi().busyCursor) {
  if (shown_) BrokerUi().busyCursor();
}

BusyCursor::~BusyCursor() {
  if (shown_ && BrokerUi().restoreCursor) BrokerUi().restoreCursor();
}

void ShowMessage(const QString& text) {
  if (BrokerUi().showMessage)
    BrokerUi().showMessage(text);
  else
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace zepa::broker
