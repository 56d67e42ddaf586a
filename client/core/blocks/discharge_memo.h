// TFRMDISCHARGEMEMO: the modal review window that lists patients or positions in a fixed-pitch
// memo above two warning lines, with "Discharge" (OK), cancel and help. One window serves the
// whole program; the main window creates it at start.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class TFRMDISCHARGEMEMO;
}

namespace zepa::core {

// The texts a caller may put in place of the designed ones.
struct TReviewTexts {
  QString Caption;
  QString Heading;
  QString Warning1;
  QString Warning2;
};

class TFRMDISCHARGEMEMO : public QDialog {
  Q_OBJECT
 public:
  // Creates the program's window, owned by `owner`; a second call keeps the first window.
  static void CreateInstance(QWidget* owner);
  // The program's window; created without an owner on first use when none was created.
  static TFRMDISCHARGEMEMO* Instance();

  ~TFRMDISCHARGEMEMO() override;

  // Fills the memo; more than 6 lines give it a vertical scroll bar.
  void SetLines(const QStringList& lines);
  // The review form: the texts in place (warning lines centred and shown), "Discharge" and help
  // hidden, so the window can only be closed.
  void ShowReviewTexts(const TReviewTexts& texts);
  // Back to the window as designed, memo empty.
  void RestoreDesign();

  // The topic the help button opens.
  void setHelpContext(int context) { helpContext_ = context; }

 private:
  explicit TFRMDISCHARGEMEMO(QWidget* parent);

  std::unique_ptr<Ui::TFRMDISCHARGEMEMO> ui_;
  TReviewTexts designed_;
  int helpContext_ = 0;

  static QPointer<TFRMDISCHARGEMEMO> instance_;
};

}  // namespace zepa::core
