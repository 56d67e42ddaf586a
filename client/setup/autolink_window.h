// TfrmAutolinks, "AutoLink Profile": the auto-links of one team, one link type at a time. The
// candidates of the type (listed from the server in pages) are moved into or out of the team's
// links, and the whole set is saved in one call. A child window of the main window; several
// may be open at once, each with its own TScTeam.
#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QWidget>

#include <array>
#include <memory>

#include "client/setup/autolink_records.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class TFMLister;

namespace Ui {
class TfrmAutolinks;
}

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TfrmAutolinks : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 2000;
  static constexpr int kStatusMilliseconds = 4000;
  static constexpr int kTypeCount = 5;
  static inline const QColor kNoneColour = Qt::black, kSomeColour = QColor(128, 0, 128),
                             kModifiedColour = Qt::red;

  explicit TfrmAutolinks(mainwin::TfrmMain& main, QWidget* parent = nullptr);
  ~TfrmAutolinks() override;

  // The start routine: reads the team of `teamIEN` and shows its wards; the window closes
  // itself when the team cannot be read.
  void Start(const QString& teamIEN);

  // The type name of index 0..4 ("WARD" ... "CLINIC").
  static QString TypeName(int index);
  int CurrentType() const { return current_; }
  // The colour of the type's radio button: none, some or modified.
  QColor TypeColour(int index) const;

  void ShowType(int index);
  void ListCandidates();
  void MoreClick();
  void IncludeSelected();
  void ExcludeSelected();
  void IncludeAll();
  void ExcludeAll();
  // True when the links were saved.
  bool SaveClick();
  void CancelClick();
  void DetailsClick(QListWidget* list);

  TScTeam Team;
  // The controls of the form, by their names.
  std::array<QRadioButton*, kTypeCount> radTypes;
  std::array<TFMLister*, kTypeCount> listers;
  QListWidget *SrcList, *DstList;
  QGroupBox *grpSrc, *grpDst;
  QLineEdit* txtSearch;
  QLabel *lblSearch, *lblStatus;
  QCheckBox* chkAll;
  QPushButton *cmdFind, *cmdMore, *cmdInclude, *cmdIncludeAll, *cmdExclude, *cmdExcludeAll,
      *cmdSave, *cmdCancel, *cmdClose, *cmdHelp;
  QMenu *popSrc, *popDst;
  QTimer* tmr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreatePopups();
  void Status(const QString& text, bool timed);
  void Recolour();
  void UpdateButtons();
  void SetSaveCancel(bool on);
  void SetDefaultButton(QPushButton* button);
  void AddCandidates(int from);
  // Moves the selected items (or all) of `from` to `to`; `include` adds the links to the team,
  // otherwise removes them.
  void MoveItems(QListWidget* from, QListWidget* to, bool all, bool include);
  void ShowAllToggled(bool on);
  void CloseWithoutAsking();

  mainwin::TfrmMain& main_;
  std::unique_ptr<Ui::TfrmAutolinks> ui_;
  int current_ = 0;
  QSet<int> modified_;
  QPushButton* defaultButton_ = nullptr;
  bool closing_ = false;
};

// Item data of the two lists.
TScAutoLink LinkOf(const QListWidgetItem& item);

}  // namespace zepa::setup
