// The windows that exist once for the whole run: main() creates each with the main window as
// owner; a caller that comes first creates it without one.
#pragma once

#include <QPointer>
#include <QWidget>

namespace zepa::mainwin {

template <class T>
class OnePerProcess {
 public:
  // Creates the window owned by `owner` unless it exists already.
  static void CreateInstance(QWidget* owner) {
    if (!Slot()) Slot() = new T(owner);
  }
  // The window, created on first use when none exists.
  static T* Instance() {
    CreateInstance(nullptr);
    return Slot();
  }

 private:
  static QPointer<T>& Slot() {
    static QPointer<T> window;
    return window;
  }
};

}  // namespace zepa::mainwin
