// TFRMDISCHARGEMEMO: the modal review window that lists patients or positions in a fixed-pitch
// memo above two warning lines, with "Discharge" (OK), cancel and help. One window serves the
// whole program; the main window creates it at start.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

#include "client/mainwin/dates/one_per_process.h"

namespace Ui {
class TFRMDISCHARGEMEMO;
}

namespace zepa::mainwin {

// The texts a caller may put in place of the designed ones.
struct TReviewTexts {
  QString Caption;
  QString Heading;
  QString Warning1;
  QString Warning2;
};

// CreateInstance(owner) makes the program's window; Instance() makes one without an owner when
// nobody did.
class TFRMDISCHARGEMEMO : public QDialog, public OnePerProcess<TFRMDISCHARGEMEMO> {
  Q_OBJECT
 public:
  explicit TFRMDISCHARGEMEMO(QWidget* parent = nullptr);
  ~TFRMDISCHARGEMEMO() override;

  // Fills the memo; more than 6 lines give it a vertical scroll bar.
  void SetLines(const QStringList& lines);
  // The review form: the texts in place (warning lines centred and shown), "Discharge" and help
  // hidden, so the window can only be closed.
  void ShowReviewTexts(const TReviewTexts& texts);
  // The line above the memo.
  void SetHeading(const QString& heading);
  // Back to the window as designed, memo empty.
  void RestoreDesign();

  // The topic the help button opens.
  void setHelpContext(int context) { helpContext_ = context; }

 private:
  std::unique_ptr<Ui::TFRMDISCHARGEMEMO> ui_;
  TReviewTexts designed_;
  int helpContext_ = 0;
};

}  // namespace zepa::mainwin
