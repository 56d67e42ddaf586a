// The History page the team and position windows share: the dated status entries of one team
// (file 404.58) or position (404.59), adding and opening an entry, the server's date and status
// checks, filing the entry, Cancel, the calendar and the page's keys. Each window keeps what is
// its own: the Ok tail, Delete, the reason rule and the inactivation review.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QCalendarWidget;
class QKeyEvent;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class TFMComboBox;
class TFMFiler;
class TFMGets;
class TFMLabel;
class TFMLister;
class TFMValidator;
class TRPCBroker;

namespace zepa::mainwin {
class DateEntryField;
}

namespace zepa::setup {

struct StatusHistoryControls {
  QTabWidget* tabs;
  QWidget* tabHistory;
  QListWidget* lstStatus;
  mainwin::DateEntryField* txtStatusDate;
  QCalendarWidget* calStatus;
  TFMLabel* dateField;  // holds the entry's date (.02) in internal form
  TFMComboBox* cboStatus;
  TFMComboBox* cboReasons;
  QPushButton *cmdStatusAdd, *cmdStatusOk, *cmdStatusCancel, *cmdStatusDelete;

  // The page's controls of a form whose members carry these names.
  template <class Form>
  static StatusHistoryControls Of(Form& f, QTabWidget* tabs, TFMLabel* dateField) {
    return {tabs,           f.tabHistory,  f.lstStatus,       f.txtStatusDate,
            f.calStatus,    dateField,     f.cboStatus,       f.cboReasons,
            f.cmdStatusAdd, f.cmdStatusOk, f.cmdStatusCancel, f.cmdStatusDelete};
  }
};

struct StatusHistorySources {
  TRPCBroker& broker;
  QString file;  // "404.58" or "404.59"
  TFMGets& gets;
  TFMFiler& filer;
  TFMValidator& validator;
  TFMLister& reasons;
  TFMLister& entries;
  std::function<QString()> owner;    // the team's or position's entry number
  std::function<bool()> ownerFiled;  // the owner has an entry number on the server
  std::function<bool()> mayDelete;   // the user holds the delete key
};

class TStatusHistory : public QObject {
  Q_OBJECT
 public:
  // `selectFirst`: the first entry of a loaded list is made current.
  TStatusHistory(StatusHistoryControls controls, StatusHistorySources sources, bool selectFirst,
                 QObject* parent);

  // Binds the controls and wires the list, status, date and calendar; `keys` watches the
  // page's controls for the keys HandleKey serves.
  void Configure(QObject* keys);

  bool Adding = false;        // a new entry is open
  bool Inactivating = false;  // the open entry inactivates the owner
  int Selected = -1;          // the filed entry that is open
  QStringList Lines;          // the listed entries: IEN ^ owner ^ date ^ status

  void SetControlsEnabled(bool on);
  void SetButtons(bool add, bool ok, bool cancel);
  void ClearControls();
  bool OpenedFiledEntry() const;
  bool MessageShown() const { return messageShown_; }
  // Shows a message of the server's checks in the status bar, and remembers that one came.
  void Status(const QString& message);
  // The date of a listed entry as mm/dd/yyyy.
  QString DateText(int index) const;
  QString EntryIEN(int index) const;

  void Load();
  // The first entry of a new owner, active on `date` for the reason named `reason`; the page
  // stays disabled until the owner is filed.
  void StageFirstEntry(const QDate& date, const QString& reason, bool cancel);
  // "Add": a new entry dated today with the status that follows the last one.
  void StartAdding();
  void Open(int index);
  // The pending date check; false when the date was refused.
  bool CheckDate();
  void UpdateOk();
  // Files the open entry; on a refusal shows the filer's errors and `refused`, and keeps the
  // changes for a retry.
  bool File(const QString& refused);
  void Cancel();
  bool HandleKey(QObject* watched, const QKeyEvent& key);

 private:
  void StatusChosen();
  void DateLeft();
  void ToggleCalendar();
  void CalendarChosen(const QDate& date);

  StatusHistoryControls c_;
  StatusHistorySources s_;
  bool selectFirst_;
  bool messageShown_ = false;
  int statusBefore_ = -1;
};

}  // namespace zepa::setup
