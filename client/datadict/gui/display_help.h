// TFrmDisplayHelp: the help lines of one field, modal.
#pragma once

#include <QDialog>

#include <memory>

#include "client/datadict/value_objects.h"

namespace Ui {
class TFrmDisplayHelp;
}

class TFrmDisplayHelp : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmDisplayHelp(const TFMHelpObj& help, QWidget* parent = nullptr);
  ~TFrmDisplayHelp() override;

 private:
  std::unique_ptr<Ui::TFrmDisplayHelp> ui_;
};
