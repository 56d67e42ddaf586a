// TfrmPatLookup, "Patient Lookup": the user finds one patient by (the start of) a name, picks
// one, and the pick stands only when the record checks let it: similar records, means test,
// sensitive record, in that order.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zepa::patient {

class TTabbedListBox;

// The display line of one "SC PATIENT LOOKUP" line (dfn^name^dob^ssn): the name padded to 26
// and cut to 23 characters, the date of birth, the social security number, then after three
// tabs the patient's entry number.
QString PatientDisplayLine(const QString& resultLine);
// The display lines of the result lines, sorted without regard to case, each line once.
QStringList PatientDisplayLines(const QStringList& resultLines);

class TfrmPatLookup : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 90000;
  static constexpr int kIENLength = 25;
  static constexpr int kNameLength = 30;

  explicit TfrmPatLookup(QWidget* parent = nullptr);

  // The pick, read after the dialog closed with OK.
  QString PatientIEN;
  QString PatientName;

  // The record checks for a patient chosen elsewhere (the waiting list); true when they let
  // the record open. Sets PatientIEN and PatientName.
  bool CheckRecord(const QString& dfn, const QString& name);

  // The lines shown, sorted, each once.
  const QStringList& DisplayLines() const { return lines_; }

  TTabbedListBox* lstPatients;
  QLabel* Label1;
  QLineEdit* txtPatLookUp;
  QPushButton *bbLkUp, *cmdOk, *cmdCancel, *HelpBtn;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search();
  void Choose();
  // The record checks for the chosen patient; false when one of them stops the pick.
  bool ChecksLetThrough();
  bool SimilarRecordCheck();
  void MeansTestCheck();
  bool SensitiveRecordCheck();

  QStringList lines_;
};

}  // namespace zepa::patient
