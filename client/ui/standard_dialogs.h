// The seam as the user sees it: QMessageBox, QInputDialog, QDialog::exec and the help viewer.
#pragma once

#include "client/ui/dialogs.h"

namespace zepa::ui {

class StandardDialogs : public Dialogs {
 public:
  Button message(const Message& m) override;
  std::optional<QString> input(const QString& caption, const QString& prompt,
                               const QString& value) override;
  int exec(QDialog& dialog) override;
  void help(const QString& file, int context) override;
};

}  // namespace zepa::ui
