/*
 * Takes a snapshot of the filer's changed controls, queued lines and requested entry numbers
 * before filing, and puts them back only when the filing is refused.
 */
#include "client/session/keep_pending.h"

#include <QPointer>

#include "client/datadict/data_control.h"
#include "client/datadict/filer.h"

namespace zepa::session {

bool UpdateKeepingChanges(TFMFiler& filer) {
  // Controls may go while the filing shows its errors; only those still there come back.
  struct Line {
    QString file, iens, field, value;
  };
  // Runs parallel to `controls` by index: the guarded pointer turns null when its object is
  // destroyed, and it is tested before the raw pointer at the same index is used.
  QList<QPointer<QObject>> changed;
  QList<TFMDataControl*> controls;
  for (TFMDataControl* control : filer.ChangedControls()) {
    changed.append(control->ControlObject());
    controls.append(control);
  }
  QList<Line> queued;
  for (const auto& fda : filer.QueuedFDA())
    queued.append({fda->FileNumber, fda->IENS(), fda->FieldNumber, fda->Value});
  const QStringList requested = filer.RequestedIENs;
  if (filer.Update()) return true;
  for (qsizetype i = 0; i < controls.size(); ++i)
    if (changed[i]) filer.RegisterChange(controls[i]);
  for (const Line& line : queued) filer.AddFDA(line.file, line.iens, line.field, line.value);
  filer.RequestedIENs = requested;
  return false;
}

}  // namespace zepa::session
