// TfrmWaitingList, "Waiting List": every waiting-list entry of the site (the open ones, and the
// closed ones on request) with the patient, the team or position waited for, since when and for
// how many days, the comment and who made the entry; filtered by institution and team, sorted
// by any column, printed and exported like Panel Capacity. A team or position with room is
// marked with its number of places. "Assign..." opens the assignment editor for the patient and
// team and closes the entry once the assignment is filed; "Remove..." closes it with a reason.
#pragma once

#include <QHash>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "client/session/waiting_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::patient {

// The room a team or position has: its openings, or no limit; none while the team is closed to
// further assignments.
struct Room {
  bool Limited = true;
  int Places = 0;
  bool Closed = false;
  bool Open() const { return !Closed && (!Limited || Places > 0); }
};

// Tells the user that the server keeps no waiting list (it has no file 404.99).
void SayNoWaitingList();

class TfrmWaitingList : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 70600;
  enum Column {
    colPatient,
    colWaitingFor,
    colEntered,
    colDays,
    colComment,
    colEnteredBy,
    colPlaces,
    colStatus,
    kColumns
  };
  // Item data on colPatient: the entry's index in Entries().
  static constexpr int kEntryRole = Qt::UserRole + 1;

  // `entries` as read from the server; Refresh() reads them again with the room of each.
  TfrmWaitingList(mainwin::TfrmMain& main, QVector<session::WaitingEntry> entries,
                  QWidget* parent = nullptr);
  ~TfrmWaitingList() override;

  // Reads the entries and the teams' and positions' room again and shows them; false when the
  // server no longer keeps a waiting list (said to the user).
  bool Refresh();
  // Shows what was read under the filters, keeping the sort order and the current entry.
  void Fill();
  const QVector<session::WaitingEntry>& Entries() const { return entries_; }
  // The entry of the current row, or null.
  const session::WaitingEntry* Current() const;
  // The room of the entry's position, or of its team for a team entry.
  Room RoomOf(const session::WaitingEntry& entry) const;
  // The rows shown, in their order, as printed and as CSV lines with a header line.
  QStringList TextLines() const;
  QStringList CsvLines() const;

  QComboBox *cboInstitution, *cboTeam;
  QCheckBox* chkClosed;
  QTreeWidget* tvwWaiting;
  QLabel* lblTotals;
  QPushButton *cmdAssign, *cmdRemove, *cmdRefresh, *cmdPrint, *cmdExport, *cmdHelp, *cmdClose;

 private:
  void ReadRoom();
  void FillFilters();
  bool Shown(const session::WaitingEntry& entry) const;
  void UpdateButtons();
  void AssignClick();
  void RemoveClick();
  // After the editor opened by Assign... closed: closes the entry when the assignment was filed.
  void AssignmentEditorClosed(const QString& entry);
  void CloseWindow();
  QVector<QStringList> ShownCells() const;

  mainwin::TfrmMain& main_;
  QVector<session::WaitingEntry> entries_;
  QHash<QString, Room> teamRoom_, positionRoom_;
  QHash<QString, QString> institutionOfTeam_;
};

}  // namespace zepa::patient
