// TfrmDataProblemList: the non-modal list of controls that lack a required value; a double
// click on one takes the focus to it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QListWidgetItem;
class TFMFiler;
class TFMDataControl;

namespace Ui {
class TfrmDataProblemList;
}

class TfrmDataProblemList : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmDataProblemList(QWidget* parent = nullptr);
  ~TfrmDataProblemList() override;

  // Replaces the entries by the filer's problems.
  void ShowProblems(const TFMFiler& filer);

 private:
  void ProblemListBoxDblClick(QListWidgetItem* item);
  void BitBtn1Click();

  struct Entry {
    QPointer<QObject> widget;  // gone when the control is
    TFMDataControl* control;
  };
  std::unique_ptr<Ui::TfrmDataProblemList> ui_;
  std::vector<Entry> entries_;
};
