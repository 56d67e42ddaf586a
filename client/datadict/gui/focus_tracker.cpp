/*
 * Follows the application's focus changes and keeps one flag, so moves between the watched
 * widget's children emit nothing.
 */
#include "client/datadict/gui/focus_tracker.h"

#include <QApplication>

FocusTracker::FocusTracker(QWidget& watched) : QObject(&watched), watched_(watched) {
  connect(qApp, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
}

bool FocusTracker::contains(const QWidget* w) const {
  return w && (w == &watched_ || watched_.isAncestorOf(w));
}

void FocusTracker::focusChanged(QWidget*, QWidget* now) {
  if (contains(now)) {
    if (!inside_) {
      inside_ = true;
      emit entered();
    }
    return;
  }
  // A null widget or another window leaves inside_ true, so coming back emits no second entered().
  if (inside_ && now && now->window() == watched_.window()) {
    inside_ = false;
    emit left();
  }
}
