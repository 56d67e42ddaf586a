// TfrmWait, "Please wait...": a stay-on-top notice with a picture and a word-wrapped text,
// shown (not modally) while a caller waits for long server work, then hidden. One notice
// serves the whole run.
#pragma once

#include <QDialog>

#include <memory>

#include "client/mainwin/dates/one_per_process.h"

namespace Ui {
class TfrmWait;
}

namespace zepa::mainwin {

class TfrmWait : public QDialog, public OnePerProcess<TfrmWait> {
  Q_OBJECT

 public:
  explicit TfrmWait(QWidget* parent = nullptr);
  ~TfrmWait() override;

  // The text of lblWait.
  void SetWaitText(const QString& text);

 private:
  std::unique_ptr<Ui::TfrmWait> ui_;
};

}  // namespace zepa::mainwin
