// The calendar dialog, the date range dialog with its date fields, and the wait notice.
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/dates/date_range.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/dates/wait.h"
#include "client/ui/dialogs.h"
#include "tests/support/qt/dialog_fixture.h"

using zepa::mainwin::DateEntryField;
using zepa::mainwin::TfrmDateRange;
using zepa::mainwin::TfrmEnterDate;
using zepa::mainwin::TfrmWait;

namespace {

// Drives the date dialogs the way a user does, with key clicks, focus changes and button presses,
// then compares the dates, texts and enabled states that result. QtTest calls init and cleanup
// around each test function and data row, so a test starts with a new DialogFixture and fails if
// that fixture recorded problems. Where a test opens the calendar, it first registers a callback
// under the dialog's class name; the callback runs while the dialog is open and ends it. Widgets
// are found by object name, so renaming one in the dialogs breaks these tests.
template <class T>
T* Child(const QObject& parent, const char* name) {
  // The search goes through all descendants and needs both the type and the object name to match.
  // A miss aborts the whole run through qFatal, since QVERIFY returns without a value and cannot
  // be used in a function that returns a pointer.
  T* w = parent.findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("no %s", name);
  return w;
}

// Found by type alone. Keys, double clicks and caret checks go to this inner edit, while dates are
// set and read on the field around it.
QLineEdit* EditOf(DateEntryField* field) {
  return field->findChild<QLineEdit*>();
}

// Focus arrives through the event loop and only in an active window, so the widget's window has to
// be shown first, as ShownRange does. A timeout marks the test as failed but returns only from
// this helper; the caller carries on.
void Focus(QWidget* w) {
  w->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(w->hasFocus());
}

// Clears the field and types `text` into it.
void Retype(DateEntryField* field, const QString& text) {
  Focus(field);
  QTest::keyClick(EditOf(field), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(EditOf(field), Qt::Key_Delete);
  QTest::keyClicks(EditOf(field), text);
}

}  // namespace

class TestDateDialogs : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::DialogFixture> fixture_;

  zepa::test::ScriptedDialogs& dialogs() { return fixture_->dialogs(); }

  // Shows the calendar through the dialog seam; `act` runs on it while it is open.
  int ShowCalendar(TfrmEnterDate& calendar, std::function<void(TfrmEnterDate&)> act) {
    // Registered before Exec, which does not return until the dialog is done. The cast relies on
    // the registered name belonging to that class.
    dialogs().onDialog("TfrmEnterDate", [act](QDialog& d) { act(static_cast<TfrmEnterDate&>(d)); });
    return zepa::ui::Exec(calendar);
  }

  // Waits until the window is active, because Focus and the keyboard tests depend on it. The
  // caller owns the dialog, which closes when the pointer goes out of scope.
  std::unique_ptr<TfrmDateRange> ShownRange() {
    auto range = std::make_unique<TfrmDateRange>();
    range->show();
    if (!QTest::qWaitForWindowActive(range.get())) qFatal("the date range did not show");
    return range;
  }

 private slots:
  void init() { fixture_ = std::make_unique<zepa::test::DialogFixture>(); }
  void cleanup() {
    // The problems are read while the fixture still exists; the reset below destroys it.
    QVERIFY2(fixture_->problems().isEmpty(), qPrintable(fixture_->problems()));
    fixture_.reset();
  }

  void calendarLooksAsSpecified() {
    TfrmEnterDate calendar;
    QCOMPARE(calendar.windowTitle(), QString("Select Date:"));
    auto* cal = Child<QCalendarWidget>(calendar, "OvcCal");
    QCOMPARE(cal->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(cal->horizontalHeaderFormat(), QCalendarWidget::ShortDayNames);
    QCOMPARE(cal->selectedDate(), QDate::currentDate());
    QCOMPARE(calendar.InitialDate.date(), QDate::currentDate());
    // Both results stay empty until a date has been accepted.
    QVERIFY(calendar.SelectedFMDate.isEmpty());
    QVERIFY(calendar.SelectedDateText.isEmpty());
  }

  void calendarOkGivesBothForms_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("OK button") << false;
    QTest::newRow("double click") << true;
  }
  void calendarOkGivesBothForms() {
    QFETCH(bool, doubleClick);
    TfrmEnterDate calendar;
    calendar.InitialDate = QDate(2001, 12, 31).startOfDay();
    const int result = ShowCalendar(calendar, [doubleClick](TfrmEnterDate& d) {
      QCOMPARE(Child<QCalendarWidget>(d, "OvcCal")->selectedDate(), QDate(2001, 12, 31));
      if (!doubleClick) {
        Child<QPushButton>(d, "cmdOk")->click();
        return;
      }
      auto* view = Child<QCalendarWidget>(d, "OvcCal")->findChild<QTableView*>();
      // The current index is the selected day, so its cell centre is a point on 12/31/2001. The
      // click goes to the viewport, which is the widget that receives an item view's mouse events,
      // and the cell has a usable position only while the dialog is laid out.
      const QPoint cell = view->visualRect(view->currentIndex()).center();
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(calendar.SelectedDateText, QString("12/31/2001"));
    // The year is counted from 1700 and followed by month and day: 2001 - 1700 = 301, then 12 and
    // 31, giving 3011231.
    QCOMPARE(calendar.SelectedFMDate, QString("3011231"));
  }

  void calendarOpensOnTodayUnlessToldOtherwise() {
    TfrmEnterDate calendar;
    QDate shown;
    auto cancel = [&shown](TfrmEnterDate& d) {
      shown = Child<QCalendarWidget>(d, "OvcCal")->selectedDate();
      Child<QPushButton>(d, "cmdCancel")->click();
    };
    calendar.InitialDate = QDate(2001, 12, 31).startOfDay();
    QCOMPARE(ShowCalendar(calendar, cancel), int(QDialog::Rejected));
    QCOMPARE(shown, QDate(2001, 12, 31));
    // InitialDate serves one opening only. Closing the dialog, even by Cancel, puts it back to
    // today, so the second opening below shows today without being told to.
    QCOMPARE(calendar.InitialDate.date(), QDate::currentDate());
    ShowCalendar(calendar, cancel);
    QCOMPARE(shown, QDate::currentDate());
    // A null date and time is accepted and also means today.
    calendar.InitialDate = QDateTime();
    ShowCalendar(calendar, cancel);
    QCOMPARE(shown, QDate::currentDate());
    QVERIFY(calendar.SelectedFMDate.isEmpty());
  }

  void rangeStartsOnTodayWithOkDisabled() {
    TfrmDateRange range;
    QCOMPARE(range.windowTitle(), QString("Date Range Selection"));
    QCOMPARE(Child<QLabel>(range, "lblDtBegin")->text(), QString("Beginning Date:"));
    QCOMPARE(Child<QLabel>(range, "lblDtEnd")->text(), QString("Ending Date:"));
    QCOMPARE(range.BeginDate(), QDate::currentDate());
    QCOMPARE(range.EndDate(), QDate::currentDate());
    // Disabled although both fields already hold valid dates; what counts is whether the user has
    // dealt with the beginning date.
    QVERIFY(!Child<QPushButton>(range, "OKBtn")->isEnabled());
  }

  void okWaitsForTheBeginningDate_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("ending date changed") << "end" << false;
    QTest::newRow("beginning date changed") << "type begin" << true;
    QTest::newRow("beginning date left unchanged") << "leave begin" << true;
    QTest::newRow("beginning date spun") << "spin begin" << true;
  }
  void okWaitsForTheBeginningDate() {
    QFETCH(QString, action);
    QFETCH(bool, enabled);
    auto range = ShownRange();
    auto* begin = Child<DateEntryField>(*range, "txtDtBegin");
    auto* end = Child<DateEntryField>(*range, "txtDtEnd");
    auto* ok = Child<QPushButton>(*range, "OKBtn");
    if (action == "end") {
      Focus(begin);
      // Focus stays in the beginning field while the ending date is set from code, since leaving
      // the beginning field would enable OK by itself.
      end->setDate(QDate(2001, 1, 1));
      QCOMPARE(range->EndDate(), QDate(2001, 1, 1));
    } else if (action == "type begin") {
      Focus(begin);
      // Entering the field is not enough; the typing below is what enables OK.
      QVERIFY(!ok->isEnabled());
      // Two digits suffice, so OK does not wait for a complete date.
      QTest::keyClicks(EditOf(begin), "01");
    } else if (action == "leave begin") {
      Focus(begin);
      // Moving on without a change counts as accepting the date shown.
      Focus(end);
    } else {
      Focus(begin);
      QTest::keyClick(EditOf(begin), Qt::Key_Up);
    }
    QCOMPARE(ok->isEnabled(), enabled);
  }

  // Enter in a field never gets past the disabled OK; once OK is enabled it accepts.
  void enterAcceptsOnlyOnceOkIsEnabled() {
    auto range = ShownRange();
    auto* begin = Child<DateEntryField>(*range, "txtDtBegin");
    auto* ok = Child<QPushButton>(*range, "OKBtn");
    Focus(begin);
    QTest::keyClick(EditOf(begin), Qt::Key_Return);
    QVERIFY(range->isVisible());
    QVERIFY(!ok->isEnabled());
    // A result of 0 is also QDialog::Rejected, so the visibility check above is needed to show
    // that Enter did not close the dialog as cancelled.
    QCOMPARE(range->result(), 0);
    QTest::keyClick(EditOf(begin), Qt::Key_Up);
    QVERIFY(ok->isEnabled());
    QTest::keyClick(EditOf(begin), Qt::Key_Return);
    QCOMPARE(range->result(), int(QDialog::Accepted));
  }

  // Picking an ending date must leave OK disabled, while picking a beginning date enables it.
  void doubleClickPicksFromTheCalendar_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDate>("holds");  // the field's date before the double click
    QTest::addColumn<QDate>("opensOn");
    QTest::addColumn<bool>("enablesOk");
    QTest::newRow("empty ending date opens on today")
        << "txtDtEnd" << QDate() << QDate::currentDate() << false;
    QTest::newRow("beginning date opens on its date")
        << "txtDtBegin" << QDate(1999, 7, 4) << QDate(1999, 7, 4) << true;
  }
  void doubleClickPicksFromTheCalendar() {
    QFETCH(QString, field);
    QFETCH(QDate, holds);
    QFETCH(QDate, opensOn);
    QFETCH(bool, enablesOk);
    TfrmDateRange range;
    auto* f = Child<DateEntryField>(range, qPrintable(field));
    f->setDate(holds);
    // An invalid QDate empties the field, which is how the first row gets its empty start.
    QCOMPARE(f->enteredText().isEmpty(), !holds.isValid());
    // The field opens the shared calendar, whose caption may have been changed elsewhere. The
    // callback checks that opening it from the field sets the caption again.
    TfrmEnterDate::Instance()->setWindowTitle("Another caption");
    dialogs().onDialog("TfrmEnterDate", [opensOn](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("Select Date:"));
      auto* cal = Child<QCalendarWidget>(d, "OvcCal");
      QCOMPARE(cal->selectedDate(), opensOn);
      cal->setSelectedDate(QDate(2001, 12, 31));
      Child<QPushButton>(d, "cmdOk")->click();
    });
    QTest::mouseDClick(EditOf(f), Qt::LeftButton);
    QCOMPARE(dialogs().dialogs, QStringList{"TfrmEnterDate"});
    QCOMPARE(f->date(), QDate(2001, 12, 31));
    QCOMPARE(EditOf(f)->text(), QString("12/31/2001"));
    QCOMPARE(Child<QPushButton>(range, "OKBtn")->isEnabled(), enablesOk);
  }

  void dateFieldReadsWhatIsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // after leaving the field
    QTest::newRow("four-digit year") << "12312001"
                                     << "12/31/2001";
    // Two-digit years 49 and 50 mark the change of century: 49 is read as 2049, 50 as 1950.
    QTest::newRow("two-digit year before the epoch's turn") << "010149"
                                                            << "01/01/2049";
    QTest::newRow("two-digit year from the epoch") << "010150"
                                                   << "01/01/1950";
    QTest::newRow("two-digit 99") << "123199"
                                  << "12/31/1999";
    // Month 13 and day 45 do not exist, so leaving the field restores 02/03/2004, the date it held
    // when focus came in.
    QTest::newRow("impossible date gives way to the entry date") << "13452001"
                                                                 << "02/03/2004";
    QTest::newRow("unfinished date gives way to the entry date") << "1231"
                                                                 << "02/03/2004";
    // Retype has already emptied the field and the letters add nothing, so it is left empty. An
    // empty field stays empty and does not fall back to the entry date.
    QTest::newRow("letters are refused") << "ab"
                                         << "";
  }
  void dateFieldReadsWhatIsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto range = ShownRange();
    auto* begin = Child<DateEntryField>(*range, "txtDtBegin");
    // Focus is parked elsewhere so that 02/03/2004 is already in place when Retype enters the
    // field, which makes it the entry date.
    Focus(Child<DateEntryField>(*range, "txtDtEnd"));
    begin->setDate(QDate(2004, 2, 3));
    Retype(begin, typed);
    // Leaving the field is what completes or rejects the typed text.
    Focus(Child<DateEntryField>(*range, "txtDtEnd"));
    QCOMPARE(begin->enteredText(), shown);
  }

  void dateFieldSelectsItsTextOnEntry() {
    auto range = ShownRange();
    auto* end = Child<DateEntryField>(*range, "txtDtEnd");
    Focus(end);
    QCOMPARE(EditOf(end)->selectedText(), QDate::currentDate().toString("MM/dd/yyyy"));
    // MM/dd/yyyy is ten characters long, so the caret stands at the end of the selection.
    QCOMPARE(EditOf(end)->cursorPosition(), 10);
  }

  // In MM/dd/yyyy, caret 1 lies in the month, 4 at the end of the day and 8 in the year.
  void spinStepsThePartUnderTheCaret_data() {
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::newRow("day up") << 4 << int(Qt::Key_Up) << QDate(2001, 12, 30) << QDate(2001, 12, 31);
    // Stepping past the 31st returns to the 1st of the same month, with no carry into the month or
    // year.
    QTest::newRow("day wraps in the month")
        << 4 << int(Qt::Key_Up) << QDate(2001, 12, 31) << QDate(2001, 12, 1);
    QTest::newRow("month wraps in the year")
        << 1 << int(Qt::Key_Up) << QDate(2001, 12, 15) << QDate(2001, 1, 15);
    // February 2001 has no 31st, so the day is cut to 28.
    QTest::newRow("month down keeps the day in the month")
        << 1 << int(Qt::Key_Down) << QDate(2001, 3, 31) << QDate(2001, 2, 28);
    QTest::newRow("year down") << 8 << int(Qt::Key_Down) << QDate(2000, 2, 29)
                               << QDate(1999, 2, 28);
  }
  void spinStepsThePartUnderTheCaret() {
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    auto range = ShownRange();
    auto* begin = Child<DateEntryField>(*range, "txtDtBegin");
    begin->setDate(from);
    Focus(begin);
    // Set after Focus, because entering the field selects the text and moves the caret to the end,
    // which would step the year.
    EditOf(begin)->setCursorPosition(caret);
    QTest::keyClick(EditOf(begin), Qt::Key(key));
    QCOMPARE(begin->date(), to);
    // The caret must survive the rewritten text so that repeated presses keep stepping the same
    // part.
    QCOMPARE(EditOf(begin)->cursorPosition(), caret);
  }

  // A fixed frame (nothing to maximise); asking for one date leaves no gap where the ending
  // date was.
  void rangeKeepsItsWidthAndCanAskForOneDate() {
    auto range = ShownRange();
    QCOMPARE(range->width(), TfrmDateRange::kClientWidth);
    range->resize(500, range->height());
    QTRY_COMPARE(range->width(), TfrmDateRange::kClientWidth);
    // Equal minimum and maximum sizes are what undo the resize to 500 above.
    QCOMPARE(range->minimumSize(), range->maximumSize());
    QVERIFY(!range->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const int twoDates = range->height();
    const int endRow = Child<DateEntryField>(*range, "txtDtEnd")->height();
    range->HideEndDate("Effective Date:");
    // The window must shrink by at least the height of the hidden field. The check is retried
    // because the layout may settle only after further events.
    QTRY_VERIFY2(range->height() <= twoDates - endRow,
                 qPrintable(QString("%1 -> %2").arg(twoDates).arg(range->height())));
    QCOMPARE(Child<QLabel>(*range, "lblDtBegin")->text(), QString("Effective Date:"));
    QVERIFY(!Child<QLabel>(*range, "lblDtEnd")->isVisible());
    QVERIFY(!Child<DateEntryField>(*range, "txtDtEnd")->isVisible());
    QVERIFY(Child<DateEntryField>(*range, "txtDtBegin")->isVisible());
  }

  void oneCalendarAndOneNoticePerProcess() {
    QWidget owner;
    TfrmWait::CreateInstance(&owner);
    TfrmWait* notice = TfrmWait::Instance();
    QCOMPARE(notice->parent(), &owner);
    // A second call keeps the existing notice, even with a different parent.
    TfrmWait::CreateInstance(nullptr);
    QCOMPARE(TfrmWait::Instance(), notice);
    QCOMPARE(notice->windowTitle(), QString("Please wait..."));
    QVERIFY(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    notice->SetWaitText("Building the patient list...");
    auto* label = Child<QLabel>(*notice, "lblWait");
    QCOMPARE(label->text(), QString("Building the patient list..."));
    QVERIFY(label->wordWrap());
    QVERIFY(!Child<QLabel>(*notice, "imgWait")->pixmap().isNull());
    // No CreateInstance call is needed for the calendar, and repeated calls return the same
    // object.
    TfrmEnterDate* calendar = TfrmEnterDate::Instance();
    QVERIFY(calendar);
    QCOMPARE(TfrmEnterDate::Instance(), calendar);
  }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestDateDialogs)
#include "dates_test.moc"
