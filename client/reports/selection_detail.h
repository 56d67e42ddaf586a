// TfrmSelectionDetail, "Selection Details": the server's description of one selectable entry.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSelectionDetail;
}

namespace zepa::reports {

class TfrmSelectionDetail : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectionDetail(QWidget* parent = nullptr);
  ~TfrmSelectionDetail() override;

  void ShowEntry(const QString& name, const QString& ien, const QString& kind,
                 const QStringList& lines);

 private:
  std::unique_ptr<Ui::TfrmSelectionDetail> ui_;
};

}  // namespace zepa::reports
