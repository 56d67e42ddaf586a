// "Confirm Mapping": no user is mapped to this workstation account yet; YES agrees that the
// next sign-on with codes maps it.
#pragma once

#include <QDialog>

namespace zepa::broker::sso {

class TfrmConfirmMapping : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmConfirmMapping(const QString& account, QWidget* parent = nullptr);
};

}  // namespace zepa::broker::sso
