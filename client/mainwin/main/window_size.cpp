#include "client/mainwin/main/window_size.h"

namespace zepa::mainwin {

MainWindowSize MainWindowSizeFor(const QSize& screen) {
  if (screen.width() < 641) return {true, {}};
  return {false, QSize(screen.width() / 8 * 7, screen.height() / 10 * 9)};
}

}  // namespace zepa::mainwin
