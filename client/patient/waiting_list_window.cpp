/*
 * Shows the waiting-list entries in a sortable, filtered table and lets the user assign a place,
 * remove an entry, print or export. The entries and the room maps are read from the server; Fill
 * rebuilds the rows from them, and each row carries the index of its entry, through which Current
 * finds the selection. Assigning goes through the patient's assignment window, and the entry is
 * closed after that editor is gone. Reading must run in the order room, filters, rows, since each
 * step uses the one before.
 */
#include "client/patient/waiting_list_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/patient_command.h"
#include "client/patient/team_assign.h"
#include "client/patient/waiting_list_remove.h"
#include "client/session/panel_capacity_rows.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "client/ui/help_key.h"
#include "client/ui/named_button.h"
#include "client/ui/table_output.h"

namespace zepa::patient {

namespace {

const QString kAllInstitutions = QStringLiteral("All institutions");
const QString kAllTeams = QStringLiteral("All teams");
const QColor kRoomColour(0x2e, 0x7d, 0x32);

// The order must match the cells built in Fill and the widths in TextLines; a column added here
// has to be added in both.
const QStringList& Headers() {
  static const QStringList headers{QStringLiteral("Patient"),     QStringLiteral("Team / Position"),
                                   QStringLiteral("Entered"),     QStringLiteral("Days Waiting"),
                                   QStringLiteral("Comment"),     QStringLiteral("Entered By"),
                                   QStringLiteral("Places Open"), QStringLiteral("Status")};
  return headers;
}

QString DateText(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// An entry without a position waits for the team itself: "Blue" alone, or "Blue / Nurse" with a
// position.
QString WaitingFor(const session::WaitingEntry& e) {
  return e.PositionName.isEmpty() ? e.TeamName
                                  : e.TeamName + QStringLiteral(" / ") + e.PositionName;
}

// The order of the tests matters: a closed team reads "team closed" whatever its count, and the
// count has a meaning only when there is a limit.
QString PlacesText(const Room& room) {
  if (room.Closed) return QStringLiteral("team closed");
  if (!room.Limited) return QStringLiteral("no limit");
  return room.Places > 0 ? QString::number(room.Places) : QStringLiteral("full");
}

// A closed entry shows its disposition, then the date and the user who closed it, each left out
// when it is not known.
QString StatusText(const session::WaitingEntry& e) {
  if (e.Open()) return QStringLiteral("waiting");
  QString text = e.DispositionText;
  if (e.Closed.isValid()) text += QLatin1Char(' ') + DateText(e.Closed);
  if (!e.ClosedBy.isEmpty()) text += QStringLiteral(" by ") + e.ClosedBy;
  return text;
}

}  // namespace

void SayNoWaitingList() {
  ui::MessageDlg(ui::MsgKind::Information,
                 QStringLiteral("This server keeps no waiting list, so there is none to show."),
                 ui::Button::Ok);
}

TfrmWaitingList::TfrmWaitingList(mainwin::TfrmMain& main, QVector<session::WaitingEntry> entries,
                                 QWidget* parent)
    : QWidget(parent), main_(main), entries_(std::move(entries)) {
  setObjectName(QStringLiteral("TfrmWaitingList"));
  setWindowTitle(QStringLiteral("Waiting List"));
  setAttribute(Qt::WA_DeleteOnClose);
  ui::InstallHelpKey(*this, kHelpContext);

  // The letters are none of the main window's menu bar, so that they reach this window.
  cboInstitution = new QComboBox(this);
  cboInstitution->setObjectName(QStringLiteral("cboInstitution"));
  auto* lblInstitution = new QLabel(QStringLiteral("&Institution:"), this);
  lblInstitution->setBuddy(cboInstitution);
  cboInstitution->setAccessibleName(QStringLiteral("Institution:"));
  cboTeam = new QComboBox(this);
  cboTeam->setObjectName(QStringLiteral("cboTeam"));
  auto* lblTeam = new QLabel(QStringLiteral("T&eam:"), this);
  lblTeam->setBuddy(cboTeam);
  cboTeam->setAccessibleName(QStringLiteral("Team:"));
  chkClosed = new QCheckBox(QStringLiteral("Show closed entrie&s"), this);
  chkClosed->setObjectName(QStringLiteral("chkClosed"));

  tvwWaiting = new QTreeWidget(this);
  tvwWaiting->setObjectName(QStringLiteral("tvwWaiting"));
  tvwWaiting->setAccessibleName(QStringLiteral("Waiting list entries"));
  tvwWaiting->setColumnCount(kColumns);
  tvwWaiting->setHeaderLabels(Headers());
  tvwWaiting->setRootIsDecorated(false);
  tvwWaiting->setSortingEnabled(true);
  // The longest wait comes first until the user sorts by another column.
  tvwWaiting->sortByColumn(colDays, Qt::DescendingOrder);
  tvwWaiting->setUniformRowHeights(true);
  tvwWaiting->setAlternatingRowColors(true);
  tvwWaiting->header()->setStretchLastSection(true);

  lblTotals = new QLabel(this);
  lblTotals->setObjectName(QStringLiteral("lblTotals"));
  cmdAssign = ui::NamedButton(this, "cmdAssign", QStringLiteral("&Assign..."));
  cmdRemove = ui::NamedButton(this, "cmdRemove", QStringLiteral("Remo&ve..."));
  cmdRefresh = ui::NamedButton(this, "cmdRefresh", QStringLiteral("Reloa&d"));
  cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("Pri&nt"));
  cmdExport = ui::NamedButton(this, "cmdExport", QStringLiteral("E&xport..."));
  cmdHelp = ui::NamedButton(this, "cmdHelp", QStringLiteral("He&lp"));
  cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));

  auto* filters = new QHBoxLayout;
  filters->addWidget(lblInstitution);
  filters->addWidget(cboInstitution, 1);
  filters->addSpacing(12);
  filters->addWidget(lblTeam);
  filters->addWidget(cboTeam, 1);
  filters->addSpacing(12);
  filters->addWidget(chkClosed);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblTotals, 1);
  for (QPushButton* b : {cmdAssign, cmdRemove, cmdRefresh, cmdPrint, cmdExport, cmdHelp, cmdClose})
    buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(tvwWaiting, 1);
  layout->addLayout(buttons);
  setTabOrder(cboInstitution, cboTeam);
  setTabOrder(cboTeam, chkClosed);
  setTabOrder(chkClosed, tvwWaiting);

  connect(cboInstitution, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
  connect(cboTeam, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
  connect(chkClosed, &QCheckBox::toggled, this, [this] { Fill(); });
  connect(tvwWaiting, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  // Enter or a double click on an entry with room offers the place.
  connect(tvwWaiting, &QTreeWidget::itemActivated, this, [this] {
    // This path does not go through the button, so it checks the button's state to keep the same
    // rule.
    if (cmdAssign->isEnabled()) AssignClick();
  });
  connect(cmdAssign, &QPushButton::clicked, this,
          [this] { mainwin::RunGuarded([this] { AssignClick(); }); });
  connect(cmdRemove, &QPushButton::clicked, this,
          [this] { mainwin::RunGuarded([this] { RemoveClick(); }); });
  connect(cmdRefresh, &QPushButton::clicked, this,
          [this] { mainwin::RunGuarded([this] { Refresh(); }); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { ui::PrintLines(this, TextLines()); });
  connect(cmdExport, &QPushButton::clicked, this, [this] {
    ui::ExportCsvLines(this, QStringLiteral("Export Waiting List"),
                       QStringLiteral("waiting-list.csv"), CsvLines());
  });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { main_.ShowHelpContext(kHelpContext); });
  connect(cmdClose, &QPushButton::clicked, this, &TfrmWaitingList::CloseWindow);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Limits Escape to focus inside this window, so that it does not close the list while another
  // child window is in use.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &TfrmWaitingList::CloseWindow);

  // Institution names come from the teams read by ReadRoom, and Fill asks the filter boxes what to
  // show, so the three calls cannot change places.
  ReadRoom();
  FillFilters();
  Fill();
  resize(960, 480);
}

TfrmWaitingList::~TfrmWaitingList() = default;

// Inside the main window the frame around this widget has to be closed; closing only the widget
// would leave that frame behind.
void TfrmWaitingList::CloseWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

// Rebuilds the three maps from one capacity read, so that places and institutions belong to the
// same state. A negative number of openings, -2 say, is kept as 0, and a position takes over the
// closed mark of its team.
void TfrmWaitingList::ReadRoom() {
  teamRoom_.clear();
  positionRoom_.clear();
  institutionOfTeam_.clear();
  for (const session::CapacityTeam& t : session::ReadCapacity(main_.Broker())) {
    teamRoom_.insert(t.Ien, {t.HasLimit(), qMax(0, t.Openings()), t.Closed});
    institutionOfTeam_.insert(t.Ien, t.Institution);
    for (const session::CapacityRow& p : t.Positions)
      positionRoom_.insert(p.Ien, {p.HasLimit(), qMax(0, p.Openings()), t.Closed});
  }
}

bool TfrmWaitingList::Refresh() {
  std::optional<QVector<session::WaitingEntry>> read = session::ReadWaitingList(main_.Broker());
  // Nothing has been replaced yet, so the old entries and rows stay on show when the read yields
  // no list.
  if (!read) {
    SayNoWaitingList();
    return false;
  }
  entries_ = std::move(*read);
  ReadRoom();
  FillFilters();
  Fill();
  return true;
}

// A position entry is judged by the position's own places, any other by the team's. An entry whose
// team or position was not in the capacity read gets a limit with 0 places, so it shows as full
// and cannot be assigned.
Room TfrmWaitingList::RoomOf(const session::WaitingEntry& entry) const {
  if (!entry.PositionIEN.isEmpty()) return positionRoom_.value(entry.PositionIEN, {true, 0});
  return teamRoom_.value(entry.TeamIEN, {true, 0});
}

// Offers just the institutions and teams that occur among the entries, closed ones included, so
// that ticking the closed entries needs no refill.
void TfrmWaitingList::FillFilters() {
  auto refill = [](QComboBox* box, const QString& all, QStringList items) {
    // The choice is kept by its text, as the index may shift: if "Blue" moves from 2 to 3 it is
    // found again, and if it is gone findText gives -1, which qMax turns into 0, the "All" line.
    const QString chosen = box->currentText();
    items.removeDuplicates();
    items.removeAll(QString());
    items.sort(Qt::CaseInsensitive);
    // Without the blocker, clearing and refilling the box would run Fill several times on
    // half-built filters.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(all);
    box->addItems(items);
    box->setCurrentIndex(qMax(0, box->findText(chosen)));
  };
  QStringList institutions, teams;
  for (const session::WaitingEntry& e : entries_) {
    institutions << institutionOfTeam_.value(e.TeamIEN);
    teams << e.TeamName;
  }
  refill(cboInstitution, kAllInstitutions, institutions);
  refill(cboTeam, kAllTeams, teams);
}

// Index 0 is the "All" line and filters nothing. The conditions are combined, so an entry must
// pass the closed, institution and team tests together.
bool TfrmWaitingList::Shown(const session::WaitingEntry& e) const {
  if (!e.Open() && !chkClosed->isChecked()) return false;
  if (cboInstitution->currentIndex() > 0 &&
      institutionOfTeam_.value(e.TeamIEN) != cboInstitution->currentText())
    return false;
  return cboTeam->currentIndex() <= 0 || e.TeamName == cboTeam->currentText();
}

void TfrmWaitingList::Fill() {
  const session::WaitingEntry* current = Current();
  // clear() below destroys the rows, so the selection is remembered by entry number and found
  // again among the new rows after a filter change.
  const QString currentIen = current ? current->Ien : QString();
  tvwWaiting->setUpdatesEnabled(false);
  tvwWaiting->clear();
  int waiting = 0, withRoom = 0;
  QTreeWidgetItem* keep = nullptr;
  const QDate today = QDate::currentDate();
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    const session::WaitingEntry& e = entries_[i];
    if (!Shown(e)) continue;
    const Room room = RoomOf(e);
    const int days = e.DaysWaiting(today);
    auto* item = new ui::SortedTreeItem(
        QStringList{e.PatientName, WaitingFor(e), DateText(e.Entered),
                    days < 0 ? QString() : QString::number(days), e.Comment, e.EnteredBy,
                    e.Open() ? PlacesText(room) : QString(), StatusText(e)});
    // Sorting moves rows about, so the row number says nothing about the entry; its index in
    // entries_ is stored with the row instead.
    item->setData(colPatient, kEntryRole, qlonglong(i));
    // As text, 12/01/2023 would come after 01/05/2024; the day number keeps true date order. An
    // entry without a valid date gets 0.
    item->setData(colEntered, Qt::UserRole, e.Entered.isValid() ? e.Entered.toJulianDay() : 0);
    item->setData(colDays, Qt::UserRole, days);
    item->setTextAlignment(colDays, Qt::AlignRight | Qt::AlignVCenter);
    if (e.Open()) {
      ++waiting;
      // Where a place is open the entry is marked, so that nobody misses it.
      if (room.Open()) {
        ++withRoom;
        QFont bold = item->font(colPlaces);
        bold.setBold(true);
        item->setFont(colPlaces, bold);
        item->setForeground(colPlaces, kRoomColour);
      }
    } else {
      for (int c = 0; c < kColumns; ++c) item->setForeground(c, QColor(Qt::darkGray));
    }
    tvwWaiting->addTopLevelItem(item);
    if (e.Ien == currentIen) keep = item;
  }
  // The last column is left out because the header stretches it over the remaining width.
  for (int c = 0; c < kColumns - 1; ++c) tvwWaiting->resizeColumnToContents(c);
  tvwWaiting->setUpdatesEnabled(true);
  // With no rows topLevelItem(0) is null, which leaves nothing selected.
  tvwWaiting->setCurrentItem(keep ? keep : tvwWaiting->topLevelItem(0));
  lblTotals->setText(QStringLiteral("%1 waiting, %2 with a place open").arg(waiting).arg(withRoom));
  // Called directly because currentItemChanged is not certain to fire, for instance when the table
  // was empty and stays empty.
  UpdateButtons();
}

// Returns a pointer into entries_, which is valid only until Refresh replaces them. Callers that
// open a window or dialog must copy what they need first.
const session::WaitingEntry* TfrmWaitingList::Current() const {
  const QTreeWidgetItem* item = tvwWaiting->currentItem();
  if (!item) return nullptr;
  const qsizetype i = item->data(colPatient, kEntryRole).toLongLong();
  return i >= 0 && i < entries_.size() ? &entries_[i] : nullptr;
}

// Assign needs a waiting entry with room; Remove needs only a waiting entry, full or not.
void TfrmWaitingList::UpdateButtons() {
  const session::WaitingEntry* e = Current();
  cmdAssign->setEnabled(e && e->Open() && RoomOf(*e).Open());
  cmdRemove->setEnabled(e && e->Open());
}

void TfrmWaitingList::AssignClick() {
  const session::WaitingEntry* e = Current();
  if (!e || !e->Open() || !RoomOf(*e).Open()) return;
  // Copied, because the windows opened below may lead to a Refresh that would leave the pointer
  // dangling.
  const session::WaitingEntry entry = *e;
  TPatientAsgn* overview = OpenPatientAssignmentFor(main_, entry.PatientIEN, entry.PatientName);
  // Every early return here comes before the connection is made, so no attempt to close the entry
  // follows when no editor was opened.
  if (!overview || !overview->OfferTeam(entry.TeamIEN, entry.TeamName)) return;
  TfrmTeamAssign* editor = overview->Editor();
  if (!editor) return;
  session::StatusMessage(QStringLiteral("Assign ") + entry.PatientName + QStringLiteral(" to ") +
                             WaitingFor(entry) +
                             QStringLiteral("; the waiting-list entry closes once it is filed."),
                         false);
  // The editor is gone once its sub-window closed; the entry is looked at after that.
  connect(editor, &QObject::destroyed, this, [this, ien = entry.Ien] {
    // The zero timer lets the editor's destruction finish before the server is asked. With this
    // window as context, the call is dropped if the list is closed in the meantime.
    QTimer::singleShot(0, this, [this, ien] {
      mainwin::RunGuarded([this, ien] { AssignmentEditorClosed(ien); });
    });
  });
}

// Runs after the editor closes in whatever way, cancelled too; the server's answer decides. An
// empty text means the entry was closed, any other is the reason shown to the user.
void TfrmWaitingList::AssignmentEditorClosed(const QString& entry) {
  // The server closes the entry only when the patient now holds the assignment it names.
  const QString refused = session::CloseWaitingEntry(main_.Broker(), entry, session::kAssigned);
  session::StatusMessage(refused.isEmpty()
                             ? QStringLiteral("Assigned: the waiting-list entry is closed.")
                             : QStringLiteral("The waiting-list entry stays open: ") + refused,
                         false);
  // Read again in both cases, since the editor may have changed the places even if this entry
  // stays open.
  Refresh();
}

void TfrmWaitingList::RemoveClick() {
  const session::WaitingEntry* e = Current();
  if (!e || !e->Open()) return;
  // Kept apart from the pointer, because events handled while the dialog runs may replace the
  // entries.
  const QString ien = e->Ien;
  TfrmWaitingListRemove dialog(e->PatientName, WaitingFor(*e), this);
  if (ui::Exec(dialog) != QDialog::Accepted) return;
  const QString refused = session::CloseWaitingEntry(main_.Broker(), ien, dialog.Disposition());
  if (!refused.isEmpty()) ui::MessageDlg(ui::MsgKind::Error, refused, ui::Button::Ok);
  // Follows a refusal too, so that the table shows the entry as the server now holds it.
  Refresh();
}

// Takes the cells from the table and not from entries_, so print and export follow the filters and
// the sort order on screen.
QVector<QStringList> TfrmWaitingList::ShownCells() const {
  QVector<QStringList> rows;
  for (int i = 0; i < tvwWaiting->topLevelItemCount(); ++i) {
    QStringList cells;
    for (int c = 0; c < kColumns; ++c) cells << tvwWaiting->topLevelItem(i)->text(c);
    rows << cells;
  }
  return rows;
}

QStringList TfrmWaitingList::CsvLines() const {
  QStringList lines{session::CsvLine(Headers())};
  for (const QStringList& row : ShownCells()) lines << session::CsvLine(row);
  return lines;
}

QStringList TfrmWaitingList::TextLines() const {
  // Patient, waiting for, entered, days, comment, entered by, places, status.
  static constexpr int kWidths[kColumns] = {24, 32, 11, 6, 30, 18, 9, 0};
  // Longer texts are cut to keep the columns aligned, and days are set to the right: "45" in width
  // 6 becomes three spaces, "45" and one space. Spaces at the end of a line are removed.
  auto line = [](const QStringList& cells) {
    QString out;
    for (int c = 0; c < kColumns; ++c) {
      const int width = kWidths[c];
      if (width == 0)
        out += cells[c];
      else if (c == colDays)
        out += cells[c].rightJustified(width - 1, QLatin1Char(' '), true) + QLatin1Char(' ');
      else
        out += cells[c].leftJustified(width - 1, QLatin1Char(' '), true) + QLatin1Char(' ');
    }
    while (out.endsWith(QLatin1Char(' '))) out.chop(1);
    return out;
  };
  QStringList header = Headers();
  // The screen headings are too long for these columns: "Places Open" would be cut to "Places O"
  // in width 9.
  header[colDays] = QStringLiteral("Days");
  header[colPlaces] = QStringLiteral("Places");
  // The first seven widths add up to 130, so the rule of 150 dashes reaches 20 characters into the
  // status.
  QStringList lines{QStringLiteral("Waiting List"), QString(), line(header),
                    QString(150, QLatin1Char('-'))};
  for (const QStringList& row : ShownCells()) lines << line(row);
  lines << QString() << lblTotals->text();
  return lines;
}

}  // namespace zepa::patient
