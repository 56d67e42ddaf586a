// TfrmSelections, "Selection Utility": choosing the entries of each kind a query is restricted
// to. Moves change the query's selections at once; they become part of the template only once
// the server has validated them, else they are undone to the snapshot taken when the window
// opened (or at the last validation).
#pragma once

#include <QDialog>
#include <QMap>
#include <QSet>

#include <memory>

#include "client/reports/query_definition.h"

namespace Ui {
class TfrmSelections;
}
class QListWidget;
class QListWidgetItem;
class QMenu;
class QRadioButton;
class QTimer;
class TScRptDef;

namespace zepa::reports {

class TfrmSelections : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4700;

  explicit TfrmSelections(QWidget* parent = nullptr);
  ~TfrmSelections() override;

  // The showing steps: caption, snapshot, kind buttons, the first enabled kind loaded.
  void Setup(TScQryDef& query, const TScRptDef& definition);

  // Closing (also by the frame) asks about unvalidated changes; Cancel, or a refused
  // validation, keeps it open.
  void reject() override;

  QMenu& SourceMenu() const { return *popSource_; }
  QMenu& DestinationMenu() const { return *popDestination_; }

 protected:
  // Dragging entries from one list to the other moves them as ">" and "<" do.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseKind(const QString& kind);
  void LoadSource();
  void ShowAllToggled(bool on);
  void Include(bool all);
  void Exclude(bool all);
  void MarkChanged();
  void UpdateButtons();
  void ColourKinds();
  void Validate();
  void Undo();
  void Details(QListWidget& list);
  bool MayClose();
  void Status(const QString& text);
  int Rule(const QString& kind) const;
  bool OneOnly() const { return Rule(kind_) == 1; }

  std::unique_ptr<Ui::TfrmSelections> ui_;
  QMap<QString, QRadioButton*> kinds_;
  TScQryDef* query_ = nullptr;
  const TScRptDef* definition_ = nullptr;
  TScQrySelections snapshot_;
  QString kind_;
  QSet<QString> changedKinds_;
  QMenu* popSource_;
  QMenu* popDestination_;
  QTimer* statusTimer_;
};

}  // namespace zepa::reports
