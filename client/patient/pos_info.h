// TfrmPosInfo, "Position Information": the dates and the primary-care role of one position
// assignment. OK is taken only for dates that fit the team assignment.
#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace zepa::mainwin {
class DateEntryField;
}

namespace zepa::patient {

class TfrmPosInfo : public QDialog {
  Q_OBJECT
 public:
  // `teamAssigned` is the team assignment's date assigned, below which no position date goes.
  TfrmPosInfo(const QDate& teamAssigned, QWidget* parent = nullptr);

  mainwin::DateEntryField *txtPosAsgnDT, *txtPosUnAsgnDT;
  QCheckBox* CHKPCASGN;
  QPushButton *cmdOK, *cmdCancel;

 private:
  void OkClick();
  void PickDate(mainwin::DateEntryField* field, const QString& caption);

  QDate teamAssigned_;
};

}  // namespace zepa::patient
