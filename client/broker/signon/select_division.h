// "Select Division": the divisions the user works in, as "(station) name" in the sorted order
// they are given, the user's default one selected.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TSelDivForm;
}

namespace zepa::broker {

class TSelDivForm : public QDialog {
  Q_OBJECT

 public:
  TSelDivForm(const QStringList& items, int defaultIndex, QWidget* parent = nullptr);
  ~TSelDivForm() override;

  // The chosen item's text; empty unless the window ended with OK.
  QString chosen() const { return chosen_; }

 private:
  void btnOKClick();

  std::unique_ptr<Ui::TSelDivForm> ui_;
  QString chosen_;
};

// Shows the window for the result lines of "XUS DIVISION GET"; the chosen item, or "" when none.
QString SelectDivision(const QStringList& divisionLines);

}  // namespace zepa::broker
