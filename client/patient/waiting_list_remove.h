// TfrmWaitingListRemove, "Remove from Waiting List": asks why a waiting-list entry is closed
// without an assignment here: the patient no longer needs the place, or was assigned elsewhere.
#pragma once

#include <QDialog>
#include <QString>

class QRadioButton;

namespace zepa::patient {

class TfrmWaitingListRemove : public QDialog {
  Q_OBJECT
 public:
  TfrmWaitingListRemove(const QString& patient, const QString& waitingFor,
                        QWidget* parent = nullptr);

  // The disposition code of the reason chosen.
  QString Disposition() const;

  QRadioButton *rbNoLongerNeeded, *rbElsewhere;
};

}  // namespace zepa::patient
