/*
 * Shows the teams and their positions as a tree of panel figures, prints and exports it, and opens
 * the team or position behind a row. Refresh reads the teams into teams_ and rebuilds the
 * institution box; Fill builds the tree from teams_ under the current filters, so a filter change
 * needs no server call. The constructor reads nothing, so the tree stays empty until Refresh runs.
 * Printing and export take their rows from the tree itself and so match its filters and sort
 * order.
 */
#include "client/setup/panel_capacity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/mainwin/main/main_window.h"
#include "client/setup/position_setup_command.h"
#include "client/setup/profile.h"
#include "client/setup/team_profile.h"
#include "client/setup/team_setup_command.h"
#include "client/ui/named_button.h"
#include "client/ui/table_output.h"

namespace zepa::setup {

namespace {

const QString kAllInstitutions = QStringLiteral("All institutions");
const QString kNoLimit = QStringLiteral("no limit");
const QString kOver = QStringLiteral("over");

// The order must match the column constants and the list Cells returns, since all three are joined
// by index alone.
const QStringList& Headers() {
  static const QStringList headers{QStringLiteral("Team / Position"), QStringLiteral("Institution"),
                                   QStringLiteral("Primary Care"),    QStringLiteral("Assigned"),
                                   QStringLiteral("Maximum"),         QStringLiteral("Openings"),
                                   QStringLiteral("Waiting"),         QStringLiteral("Filled"),
                                   QStringLiteral("Status")};
  return headers;
}

// Sorts numeric columns by number (no limit after every limit) and the others by text.
using CapacityItem = ui::SortedTreeItem;

// The share filled as a bar behind its percentage; rows without a maximum show their text only.
class FilledBarDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // NewItem sets this colour only on rows with a maximum, so a missing one means there is no bar
    // to draw.
    const QVariant colour = index.data(TfrmPanelCapacity::kBarRole);
    if (!colour.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // The cell is drawn without its text first, which keeps the selection and row background; the
    // bar, its frame and the text then go on top.
    plain.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
    const int percent = index.data(Qt::UserRole).toInt();
    const QRect frame = option.rect.adjusted(3, 3, -3, -3);
    QRect bar = frame;
    // The bar stops at the frame's edge: in a frame 200 wide, 45 percent gives 90, and 130 percent
    // gives 200 while the text still tells the true figure.
    bar.setWidth(frame.width() * qMin(percent, 100) / 100);
    painter->save();
    painter->fillRect(bar, colour.value<QColor>());
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawRect(frame.adjusted(0, 0, -1, -1));
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(frame, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
};

// A negative number gives an empty cell; Cells passes -1 for a missing maximum.
QString Number(int n) {
  return n < 0 ? QString() : QString::number(n);
}

// The share filled; a zero maximum that patients exceed has no percentage, it is over.
QString FilledText(const session::CapacityRow& row) {
  if (!row.HasLimit()) return kNoLimit;
  // A maximum of 0 with 3 patients assigned gives "over"; with none assigned the percentage is
  // shown.
  if (row.Maximum == 0 && row.Assigned > 0) return kOver;
  return QString::number(row.PercentFilled()) + QStringLiteral(" %");
}

// Both marks can apply, giving "inactive, closed"; an active, open row gives an empty text.
// Positions are always passed as not closed.
QString StatusText(const session::CapacityRow& row, bool closed) {
  QStringList marks;
  if (!row.Active) marks << QStringLiteral("inactive");
  if (closed) marks << QStringLiteral("closed");
  return marks.join(QStringLiteral(", "));
}

// The cells of a row in column order.
QStringList Cells(const session::CapacityRow& row, const QString& institution,
                  const QString& primaryCare, bool closed) {
  return {row.Name,
          institution,
          primaryCare,
          QString::number(row.Assigned),
          Number(row.HasLimit() ? row.Maximum : -1),
          Number(row.Openings()),
          Number(row.Waiting),
          FilledText(row),
          StatusText(row, closed)};
}

// Besides the texts, an item carries numbers under Qt::UserRole for sorting and, in the name
// column, the record's IEN and whether it is a team, which ItemActivated reads later. The caller
// must put the item into a tree or under a parent item, which then owns it.
CapacityItem* NewItem(const session::CapacityRow& row, const QStringList& cells, bool team) {
  auto* item = new CapacityItem(cells);
  item->setData(TfrmPanelCapacity::colName, TfrmPanelCapacity::kIenRole, row.Ien);
  item->setData(TfrmPanelCapacity::colName, TfrmPanelCapacity::kTeamRole, team);
  // The number is kept beside the text because as text "10" would sort before "9".
  item->setData(TfrmPanelCapacity::colAssigned, Qt::UserRole, row.Assigned);
  // Rows without a maximum sort after all others by maximum and by openings.
  const qint64 unlimited = std::numeric_limits<int>::max();
  item->setData(TfrmPanelCapacity::colMaximum, Qt::UserRole,
                row.HasLimit() ? qint64(row.Maximum) : unlimited);
  item->setData(TfrmPanelCapacity::colOpenings, Qt::UserRole,
                row.HasLimit() ? qint64(row.Openings()) : unlimited);
  item->setData(TfrmPanelCapacity::colWaiting, Qt::UserRole, row.Waiting);
  // The delegate reads this number for the width of the bar. The -1 never gets that far, as such a
  // row has no bar colour.
  item->setData(TfrmPanelCapacity::colFilled, Qt::UserRole,
                row.HasLimit() ? row.PercentFilled() : -1);
  if (row.HasLimit())
    item->setData(TfrmPanelCapacity::colFilled, TfrmPanelCapacity::kBarRole,
                  TfrmPanelCapacity::BandColor(row.Band()));
  for (int c : {TfrmPanelCapacity::colAssigned, TfrmPanelCapacity::colMaximum,
                TfrmPanelCapacity::colOpenings, TfrmPanelCapacity::colWaiting})
    item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  if (!row.Active) item->setForeground(TfrmPanelCapacity::colName, QColor(Qt::darkGray));
  return item;
}

}  // namespace

// A row without a limit gets an invalid colour. Fill also borrows the colour of Full to mark
// closed teams.
QColor TfrmPanelCapacity::BandColor(session::FillBand band) {
  switch (band) {
    case session::FillBand::Room:
      return QColor(0x4c, 0xaf, 0x50);
    case session::FillBand::Near:
      return QColor(0xff, 0xb3, 0x00);
    case session::FillBand::Full:
      return QColor(0xe5, 0x39, 0x35);
    case session::FillBand::NoLimit:
      break;
  }
  return {};
}

TfrmPanelCapacity::TfrmPanelCapacity(mainwin::TfrmMain& main, QWidget* parent)
    : QWidget(parent), main_(main) {
  setObjectName(QStringLiteral("TfrmPanelCapacity"));
  setWindowTitle(QStringLiteral("Panel Capacity"));
  setAttribute(Qt::WA_DeleteOnClose);

  cboInstitution = new QComboBox(this);
  cboInstitution->setObjectName(QStringLiteral("cboInstitution"));
  auto* lblInstitution = new QLabel(QStringLiteral("&Institution:"), this);
  lblInstitution->setBuddy(cboInstitution);
  chkPrimaryCare = new QCheckBox(QStringLiteral("Primary &care teams only"), this);
  chkPrimaryCare->setObjectName(QStringLiteral("chkPrimaryCare"));

  tvwCapacity = new QTreeWidget(this);
  tvwCapacity->setObjectName(QStringLiteral("tvwCapacity"));
  tvwCapacity->setAccessibleName(QStringLiteral("Panel capacity of the teams and positions"));
  tvwCapacity->setColumnCount(kColumns);
  tvwCapacity->setHeaderLabels(Headers());
  tvwCapacity->setSortingEnabled(true);
  tvwCapacity->sortByColumn(colName, Qt::AscendingOrder);
  // The tree is the delegate's parent and deletes it, since setting a delegate on a view does not
  // pass ownership.
  tvwCapacity->setItemDelegateForColumn(colFilled, new FilledBarDelegate(tvwCapacity));
  tvwCapacity->setUniformRowHeights(true);
  tvwCapacity->setAlternatingRowColors(true);
  tvwCapacity->header()->setStretchLastSection(true);

  lblTotals = new QLabel(this);
  lblTotals->setObjectName(QStringLiteral("lblTotals"));
  cmdRefresh = ui::NamedButton(this, "cmdRefresh", QStringLiteral("&Refresh"));
  cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
  cmdExport = ui::NamedButton(this, "cmdExport", QStringLiteral("&Export..."));
  cmdHelp = ui::NamedButton(this, "cmdHelp", QStringLiteral("&Help"));
  cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("C&lose"));

  auto* filters = new QHBoxLayout;
  filters->addWidget(lblInstitution);
  filters->addWidget(cboInstitution, 1);
  filters->addSpacing(12);
  filters->addWidget(chkPrimaryCare);
  filters->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblTotals, 1);
  for (QPushButton* b : {cmdRefresh, cmdPrint, cmdExport, cmdHelp, cmdClose}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(tvwCapacity, 1);
  layout->addLayout(buttons);

  connect(cboInstitution, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
  connect(chkPrimaryCare, &QCheckBox::toggled, this, [this] { Fill(); });
  // With this window as the context object the connection ends when the window is deleted, so a
  // later toggle in the main window cannot reach it.
  connect(&main_, &mainwin::TfrmMain::ActiveOnlyToggled, this, [this] { Fill(); });
  // Activation is a double click or Enter on the row.
  connect(tvwCapacity, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { ItemActivated(item); });
  connect(cmdRefresh, &QPushButton::clicked, this, &TfrmPanelCapacity::Refresh);
  connect(cmdPrint, &QPushButton::clicked, this, &TfrmPanelCapacity::PrintClick);
  connect(cmdExport, &QPushButton::clicked, this, &TfrmPanelCapacity::ExportClick);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { main_.ShowHelpContext(kHelpContext); });
  connect(cmdClose, &QPushButton::clicked, this, [this] {
    // As a child window the surrounding frame has to be closed; standing alone, the window closes
    // itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      close();
  });
  resize(820, 520);
}

TfrmPanelCapacity::~TfrmPanelCapacity() = default;

// Collects each institution name once, leaves out empty ones and sorts them without regard to
// case. The user's choice is remembered by its text, because its index can change with the new
// list.
void TfrmPanelCapacity::Refresh() {
  teams_ = session::ReadCapacity(main_.Broker());
  const QString chosen = cboInstitution->currentText();
  QStringList institutions;
  for (const session::CapacityTeam& t : teams_)
    if (!t.Institution.isEmpty() && !institutions.contains(t.Institution))
      institutions << t.Institution;
  institutions.sort(Qt::CaseInsensitive);
  {
    // Clearing and refilling the box would otherwise emit index changes and run Fill on a
    // half-built list. The blocker ends with this block, and Fill then runs once.
    const QSignalBlocker quiet(cboInstitution);
    cboInstitution->clear();
    cboInstitution->addItem(kAllInstitutions);
    cboInstitution->addItems(institutions);
    // findText gives -1 for an institution that is gone and for the empty text of the first call;
    // both become 0, "All institutions".
    cboInstitution->setCurrentIndex(qMax(0, cboInstitution->findText(chosen)));
  }
  Fill();
}

// The test for active teams is kept apart from the other filters, so that Fill can tell which
// teams are hidden for being inactive alone.
bool TfrmPanelCapacity::Shown(const session::CapacityTeam& team) const {
  if (main_.ActiveOnly() && !team.Active) return false;
  return ShownWhenActive(team);
}

bool TfrmPanelCapacity::ShownWhenActive(const session::CapacityTeam& team) const {
  if (chkPrimaryCare->isChecked() && !team.PrimaryCare) return false;
  // Index 0 is "All institutions"; -1, the index of a box not yet filled, lets every institution
  // through as well.
  return cboInstitution->currentIndex() <= 0 || team.Institution == cboInstitution->currentText();
}

// Puts the tests of Shown into words for the printed page, so a filter added there needs its words
// here.
QString TfrmPanelCapacity::FiltersText() const {
  QStringList filters{cboInstitution->currentIndex() <= 0 ? kAllInstitutions
                                                          : cboInstitution->currentText()};
  if (chkPrimaryCare->isChecked()) filters << QStringLiteral("primary care teams only");
  filters << (main_.ActiveOnly() ? QStringLiteral("active teams only")
                                 : QStringLiteral("active and inactive teams"));
  return filters.join(QStringLiteral(", "));
}

void TfrmPanelCapacity::Fill() {
  const bool activeOnly = main_.ActiveOnly();
  // Painting is held back until the tree is complete and its columns are sized; the matching call
  // below must be reached, or the tree would stay frozen.
  tvwCapacity->setUpdatesEnabled(false);
  tvwCapacity->clear();
  int teams = 0, assigned = 0, openings = 0, hiddenInactive = 0;
  for (const session::CapacityTeam& t : teams_) {
    if (!Shown(t)) {
      // Counts a team only if showing inactive teams would bring it back. With the primary care
      // filter on, an inactive team without primary care is hidden either way and is not counted.
      if (activeOnly && !t.Active && ShownWhenActive(t)) ++hiddenInactive;
      continue;
    }
    const QString pc = t.PrimaryCare ? QStringLiteral("YES") : QStringLiteral("NO");
    CapacityItem* item = NewItem(t, Cells(t, t.Institution, pc, t.Closed), true);
    QFont teamFont = item->font(colName);
    teamFont.setBold(true);
    item->setFont(colName, teamFont);
    if (t.Closed) {
      QFont bold = item->font(colStatus);
      bold.setBold(true);
      item->setFont(colStatus, bold);
      item->setForeground(colStatus, BandColor(session::FillBand::Full));
    }
    // Inactive positions are left out under the same setting but are not counted as hidden. A
    // position has empty institution and primary care cells.
    for (const session::CapacityRow& p : t.Positions)
      if (!activeOnly || p.Active) item->addChild(NewItem(p, Cells(p, {}, {}, false), false));
    tvwCapacity->addTopLevelItem(item);
    ++teams;
    assigned += t.Assigned;
    // The totals come from the team rows alone. A negative number of openings counts as 0, so it
    // does not use up another team's room: 5 and -2 give 5, not 3.
    openings += qMax(0, t.Openings());
  }
  tvwCapacity->expandAll();
  // The last column is left out because it stretches to fill the remaining width.
  for (int c = 0; c < kColumns - 1; ++c) tvwCapacity->resizeColumnToContents(c);
  // Keeps room for a readable bar even when the percentages are short.
  tvwCapacity->setColumnWidth(colFilled, qMax(tvwCapacity->columnWidth(colFilled), 130));
  tvwCapacity->setUpdatesEnabled(true);
  QString totals = QStringLiteral("%1 teams, %2 patients assigned, %3 openings")
                       .arg(teams)
                       .arg(assigned)
                       .arg(openings);
  if (hiddenInactive > 0) totals += QStringLiteral("; not shown: %1 inactive").arg(hiddenInactive);
  lblTotals->setText(totals);
}

// Walks the tree in its present sort order. A team row has kColumns cells and a position row one
// more, the team's name in front; CsvLines and TextLines tell the two apart by this length only.
QVector<QStringList> TfrmPanelCapacity::ShownCells() const {
  QVector<QStringList> rows;
  auto cells = [](const QTreeWidgetItem* item) {
    QStringList out;
    for (int c = 0; c < kColumns; ++c) out << item->text(c);
    return out;
  };
  for (int i = 0; i < tvwCapacity->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* team = tvwCapacity->topLevelItem(i);
    rows << cells(team);
    for (int j = 0; j < team->childCount(); ++j) {
      QStringList position = cells(team->child(j));
      // A position row names its team first, so that each line stands on its own.
      position.prepend(team->text(colName));
      rows << position;
    }
  }
  return rows;
}

QStringList TfrmPanelCapacity::CsvLines() const {
  QStringList header = Headers();
  // The tree's first column holds both names; here it is split into "Team" and "Position", which
  // makes kColumns + 1 fields on every line.
  header[colName] = QStringLiteral("Position");
  header.prepend(QStringLiteral("Team"));
  QStringList lines{session::CsvLine(header)};
  for (QStringList row : ShownCells()) {
    // Team rows have an empty position field.
    if (row.size() == kColumns) row.insert(1, QString());
    // Filled is a number for a spreadsheet: the percentage, empty without one.
    QString& filled = row[colFilled + 1];
    // The index is one higher because of the added field. "85 %" becomes "85", while "no limit"
    // and "over" become empty.
    filled = filled.endsWith(QStringLiteral(" %")) ? filled.chopped(2) : QString();
    lines << session::CsvLine(row);
  }
  return lines;
}

QStringList TfrmPanelCapacity::TextLines() const {
  // Name, institution, PC, assigned, maximum, openings, waiting, filled, status: with the
  // longest status ("inactive, closed") a line fits the width of a landscape page.
  static constexpr int kWidths[kColumns] = {32, 24, 4, 9, 8, 9, 8, 9, 0};
  // Each width includes the blank before the next column, so a cell is cut or filled to one
  // character less. Figures are set to the right: with width 9, "12" gets six blanks before it and
  // one after. Width 0 marks the last column, which is written in full.
  auto line = [](const QStringList& cells, bool indent) {
    QString out;
    for (int c = 0; c < kColumns; ++c) {
      QString cell = c == colName && indent ? QStringLiteral("  ") + cells[c] : cells[c];
      if (c == colPrimaryCare) cell = cell.left(3);
      const int width = kWidths[c];
      if (width == 0)
        out += cell;
      else if (c >= colAssigned && c <= colFilled)
        out += cell.rightJustified(width - 1, QLatin1Char(' '), true) + QLatin1Char(' ');
      else
        out += cell.leftJustified(width - 1, QLatin1Char(' '), true) + QLatin1Char(' ');
    }
    while (out.endsWith(QLatin1Char(' '))) out.chop(1);
    return out;
  };
  QStringList header = Headers();
  header[colPrimaryCare] = QStringLiteral("PC");
  const QString printed =
      QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MM/dd/yyyy hh:mm"));
  QStringList lines{QStringLiteral("Panel Capacity, printed ") + printed,
                    QStringLiteral("Shown: ") + FiltersText(), QString(), line(header, false),
                    QString(kPageWidth, QLatin1Char('-'))};
  // mid(1) drops the team's name from a position row; on paper the indent under the team row shows
  // where it belongs.
  for (const QStringList& row : ShownCells())
    lines << (row.size() == kColumns ? line(row, false) : line(row.mid(1), true));
  lines << QString() << lblTotals->text();
  return lines;
}

void TfrmPanelCapacity::ItemActivated(QTreeWidgetItem* item) {
  if (!item) return;
  const bool team = item->data(colName, kTeamRole).toBool();
  // Teams are the top-level items and positions their children, so the parent of a position row is
  // its team.
  QTreeWidgetItem* teamItem = team ? item : item->parent();
  const QString teamIEN = teamItem->data(colName, kIenRole).toString();
  if (team) {
    // One team window at a time: the open one comes to the front.
    if (main_.RaiseChildWindow<TfrmTeamProfile>()) return;
    ShowTeamWindow(main_, teamIEN);
    return;
  }
  // The profile carries both the team and the chosen position, taken from the data NewItem stored
  // in the items, so nothing is read from the server here.
  TProfile profile;
  profile.TeamIEN = teamIEN;
  profile.TeamName = teamItem->text(colName);
  profile.PositionIEN = item->data(colName, kIenRole).toString();
  OpenPositionsOfTeam(main_, profile);
}

void TfrmPanelCapacity::PrintClick() {
  // The table is wider than a portrait page holds.
  ui::PrintLines(this, TextLines(), QPageLayout::Landscape);
}

void TfrmPanelCapacity::ExportClick() {
  // The lines are built before the call starts, so the export holds the rows as they were shown at
  // the click.
  ui::ExportCsvLines(this, QStringLiteral("Export Panel Capacity"),
                     QStringLiteral("panel-capacity.csv"), CsvLines());
}

}  // namespace zepa::setup
