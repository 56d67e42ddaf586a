// "Error Encountered": a text the server sent back for a refused sign-on.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmErrMsg;
}

namespace zepa::broker {

class TfrmErrMsg : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmErrMsg(const QString& text, QWidget* parent = nullptr);
  ~TfrmErrMsg() override;

 private:
  std::unique_ptr<Ui::TfrmErrMsg> ui_;
};

}  // namespace zepa::broker
