// TfrmPanelCapacity: every team with its positions, assigned patients against maximum, the share
// filled drawn as a bar; filters by institution and primary care, sorting by any column, double
// click opens the team or position window, Print and Export... write the table shown.
#pragma once

#include <QColor>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "client/session/panel_capacity_rows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TfrmPanelCapacity : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 6100;
  enum Column {
    colName,
    colInstitution,
    colPrimaryCare,
    colAssigned,
    colMaximum,
    colOpenings,
    colWaiting,
    colFilled,
    colStatus,
    kColumns
  };
  // Item data: the entry number, whether the row is a team, and the bar's colour (none without
  // a maximum).
  static constexpr int kIenRole = Qt::UserRole + 1;
  static constexpr int kTeamRole = Qt::UserRole + 2;
  static constexpr int kBarRole = Qt::UserRole + 3;
  // The characters a printed line holds on a landscape page.
  static constexpr int kPageWidth = 119;

  explicit TfrmPanelCapacity(mainwin::TfrmMain& main, QWidget* parent = nullptr);
  ~TfrmPanelCapacity() override;

  static QColor BandColor(session::FillBand band);

  // Reads the teams and positions from the server and shows them.
  void Refresh();
  // Shows what was read under the current filters and "Active Only", keeping the sort order.
  void Fill();
  // The rows shown, in their order, as CSV lines with a header line.
  QStringList CsvLines() const;
  // The rows shown as fixed-width text lines, none wider than kPageWidth, under a header that
  // gives the date and the filters, as printed.
  QStringList TextLines() const;

  QTreeWidget* tvwCapacity;
  QComboBox* cboInstitution;
  QCheckBox* chkPrimaryCare;
  QLabel* lblTotals;
  QPushButton *cmdRefresh, *cmdPrint, *cmdExport, *cmdHelp, *cmdClose;

 private:
  void ItemActivated(QTreeWidgetItem* item);
  void PrintClick();
  void ExportClick();
  bool Shown(const session::CapacityTeam& team) const;
  // Shown by the institution and primary care filters, whatever "Active Only" says.
  bool ShownWhenActive(const session::CapacityTeam& team) const;
  // The filters in words, for the printout.
  QString FiltersText() const;
  // The cells of each row shown, teams followed by their positions.
  QVector<QStringList> ShownCells() const;

  mainwin::TfrmMain& main_;
  QVector<session::CapacityTeam> teams_;
};

}  // namespace zepa::setup
