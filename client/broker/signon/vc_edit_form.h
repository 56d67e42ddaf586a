// "Change ORVIK Verify Code": the current code (known and disabled), the new code and its
// confirmation, sent enciphered with "XUS CVC".
#pragma once

#include <QDialog>

#include <exception>
#include <memory>

namespace Ui {
class TfrmVCEdit;
}

namespace zepa::broker {

class TVCEdit;

class TfrmVCEdit : public QDialog {
  Q_OBJECT

 public:
  TfrmVCEdit(TVCEdit& owner, const QString& oldCode, QWidget* parent = nullptr);
  ~TfrmVCEdit() override;

  // A call that failed while the window was open; the window closed on it.
  std::exception_ptr failure() const { return failure_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void btnOKClick();
  void btnHelpClick();
  void updateDefault();
  void refuse(const QString& why);
  void fail();

  std::unique_ptr<Ui::TfrmVCEdit> ui_;
  TVCEdit& owner_;
  bool newChanged_ = false;
  std::exception_ptr failure_;
};

}  // namespace zepa::broker
