// TfrmWaitList, "Waiting List": the user puts a patient on a team's or position's waiting list
// instead of assigning the patient, with an optional comment of 3 to 60 characters. One window
// serves the whole run; the capacity checks fill the notice and read the answer and comment.
#pragma once

#include <QDialog>

#include <memory>

#include "client/mainwin/dates/one_per_process.h"

namespace Ui {
class TfrmWaitList;
}

namespace zepa::patient {

class TfrmWaitList : public QDialog, public mainwin::OnePerProcess<TfrmWaitList> {
  Q_OBJECT

 public:
  // The results: Save (Ok) puts the patient on the list, Close (Abort) does not.
  enum Result { Ok = QDialog::Accepted, Abort = 3 };
  static constexpr int kHelpContext = 41200;

  explicit TfrmWaitList(QWidget* parent = nullptr);
  ~TfrmWaitList() override;

  void SetNotice(const QString& text);
  QString Comment() const;
  // Empties the comment, as the caller does after each use.
  void ClearComment();

  // What the capacity check hands over: the patient and the status answer's waiting-list piece.
  QString PatientDFN;
  QString WaitListPiece;

  // Closing the window by its frame is Close.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The Cancel key presses "Ca&ncel" when it is enabled; it never closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A comment that is neither empty nor 3 to 60 characters long is refused with a warning and
  // the focus goes back to it; true when it is acceptable.
  bool CheckComment();

  std::unique_ptr<Ui::TfrmWaitList> ui_;
};

// Makes this window the waiting list the capacity checks offer (mainwin::SetWaitingListOffer).
void InstallWaitingListOffer();

}  // namespace zepa::patient
