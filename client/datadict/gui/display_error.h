// TFrmDisplayError: one server error, modal, with the field help behind its Help button.
#pragma once

#include <QDialog>

#include <memory>

#include "client/datadict/value_objects.h"

namespace Ui {
class TFrmDisplayError;
}

class TFrmDisplayError : public QDialog {
  Q_OBJECT
 public:
  TFrmDisplayError(const TFMErrorObj& error, bool helpAvailable, TFMHelpList help,
                   QWidget* parent = nullptr);
  ~TFrmDisplayError() override;

 private:
  void btnHelpClick();

  std::unique_ptr<Ui::TFrmDisplayError> ui_;
  TFMHelpList help_;
};
