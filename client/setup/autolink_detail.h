// TfrmAutoDetail, "Link Details": which teams one candidate or link is linked to.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace zepa::setup {

struct TScAutoLink;

class TfrmAutoDetail : public QDialog {
  Q_OBJECT
 public:
  TfrmAutoDetail(const TScAutoLink& link, const QStringList& teams, QWidget* parent = nullptr);

  QLabel *lblNameText, *lblIDText, *lblTypeText;
  QListWidget* lstAutoLinks;
};

}  // namespace zepa::setup
