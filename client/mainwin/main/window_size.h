// The main window's size on a screen: maximised on small screens, else seven eighths of the width
// and nine tenths of the height.
#pragma once

#include <QSize>

namespace zepa::mainwin {

struct MainWindowSize {
  bool maximised = false;
  QSize size;  // when not maximised
};

MainWindowSize MainWindowSizeFor(const QSize& screen);

}  // namespace zepa::mainwin
