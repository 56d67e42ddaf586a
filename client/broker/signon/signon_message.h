// "Signon Message": the server's message after a sign-on, with its addresses as links.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TfrmSignonMsg;
}

namespace zepa::broker {

class TfrmSignonMsg : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSignonMsg(const QStringList& lines, QWidget* parent = nullptr);
  ~TfrmSignonMsg() override;

 private:
  std::unique_ptr<Ui::TfrmSignonMsg> ui_;
};

}  // namespace zepa::broker
