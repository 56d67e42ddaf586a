// The shared routines: internal date conversions, PieceOf, the field length check, the combo
// box keys and the two confirmation prompts.
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QtTest>

#include <functional>
#include <map>

#include "client/datadict/filer.h"
#include "client/mainwin/limits/field_checks.h"
#include "client/mainwin/limits/prompts.h"
#include "client/session/convert_error.h"
#include "client/session/fm_dates.h"
#include "client/session/piece_of.h"
#include "tests/support/qt/dialog_fixture.h"

namespace mainwin = zepa::mainwin;
namespace session = zepa::session;
using zepa::ui::Button;
using zepa::ui::MsgKind;

namespace {

// Stands for a thrown EConvertError in the expected column. It must stay different from the empty
// string, because several conversions return "" as their normal answer for no date.
const char* kFailed = "(conversion error)";

// An invalid QDateTime turns into an empty string here, so a conversion that returned one without
// throwing would not match kFailed.
QString Iso(const QDateTime& v) {
  return v.toString(Qt::ISODate);
}
// Text that is not ISO gives an invalid QDateTime rather than an error; the row with "not a date"
// relies on this to hand DateTimeToFM an invalid value.
QDateTime FromIso(const QString& text) {
  return QDateTime::fromString(text, Qt::ISODate);
}

// Each conversion as a text to text function; dates and date-times travel in ISO form.
const std::map<QString, std::function<QString(const QString&)>>& Conversions() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The keys are the names used in the conversion column; "+time" marks the variant that
  // passes true for the time part.
  static const std::map<QString, std::function<QString(const QString&)>> table = {
      {"FMDateToText", [](const QString& s) { return session::FMDateToText(s); }},
      {"FMDateToDateTime+time",
       [](const QString& s) { return Iso(session::FMDateToDateTime(s, true)); }},
      {"FMDateToDateTime",
       [](const QString& s) { return Iso(session::FMDateToDateTime(s, false)); }},
      {"FMDateToDate",
       [](const QString& s) { return session::FMDateToDate(s).toString(Qt::ISODate); }},
      {"DateTimeToFM+time",
       [](const QString& s) { return session::DateTimeToFM(true, FromIso(s)); }},
      {"DateTimeToFM", [](const QString& s) { return session::DateTimeToFM(false, FromIso(s)); }},
      {"DateToFM",
       [](const QString& s) { return session::DateToFM(QDate::fromString(s, Qt::ISODate)); }},
      {"TextDateToFM", [](const QString& s) { return session::TextDateToFM(s); }},
      {"CheckedTextDateToFM", [](const QString& s) { return session::CheckedTextDateToFM(s); }},
      {"ExternalDateToFM", [](const QString& s) { return session::ExternalDateToFM(s); }},
      {"DateToPickerDay",
       [](const QString& s) {
         // An empty input parses to an invalid QDate, which is how the "picker no date" row
         // reaches the answer -1.
         return QString::number(session::DateToPickerDay(QDate::fromString(s, Qt::ISODate)));
       }},
      {"PickerDayToDate",
       [](const QString& s) { return session::PickerDayToDate(s.toInt()).toString(Qt::ISODate); }},
  };
  return table;
}

}  // namespace

// Checks the shared routines table by table: a _data slot fills the rows and the slot of the same
// name runs once per row. Prompts do not wait for a user, because the fixture's scripted dialogs
// give the queued answer and record what was shown.
class TestLimitsUtilities : public QObject {
  Q_OBJECT
  std::unique_ptr<zepa::test::DialogFixture> fixture_;

  zepa::test::ScriptedDialogs& dialogs() { return fixture_->dialogs(); }

 private slots:
  // Runs before each data row as well as each plain test, so messages and queued answers from one
  // row cannot be counted in the next.
  void init() { fixture_ = std::make_unique<zepa::test::DialogFixture>(); }
  void cleanup() {
    // Read while the fixture still exists; what it noted during the test fails that test here.
    QVERIFY2(fixture_->problems().isEmpty(), qPrintable(fixture_->problems()));
    fixture_.reset();
  }

  // The conversion column must hold a key of Conversions(). The rows cover ordinary values,
  // missing parts and impossible dates, and keep the two kinds of failure apart: an empty result
  // and a thrown error.
  void dateConversions_data() {
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // The streamed C strings are stored as QString, which is why they fit the QString columns
    // declared above.
    auto row = [](const char* name, const char* conversion, const char* input,
                  const char* expected) { QTest::newRow(name) << conversion << input << expected; };
    // The first three digits are the years since 1700: 299 + 1700 = 1999, followed by month 01 and
    // day 01.
    row("text of 2990101", "FMDateToText", "2990101", "01/01/1999");
    row("text ignores the time", "FMDateToText", "3011231.1345", "12/31/2001");
    row("text of nothing", "FMDateToText", "", "");
    row("date-time with time", "FMDateToDateTime+time", "3010131.134500", "2001-01-31T13:45:00");
    // The digits after the point are filled up with zeros on the right, so .1 reads as .100000,
    // which is 10:00:00 and not one o'clock.
    row("missing time digits are zero", "FMDateToDateTime+time", "3010131.1",
        "2001-01-31T10:00:00");
    row("date-time without time", "FMDateToDateTime", "3010131.1345", "2001-01-31T00:00:00");
    row("date-time of nothing", "FMDateToDateTime", "", kFailed);
    row("impossible date", "FMDateToDateTime", "3010230", kFailed);
    row("date of 2991231", "FMDateToDate", "2991231", "1999-12-31");
    // The same sum works before 1900: 185 + 1700 = 1885.
    row("date of the 1800s", "FMDateToDate", "1850704", "1885-07-04");
    row("internal date with time", "DateTimeToFM+time", "2001-01-31T13:45:00", "3010131.134500");
    // Midnight is written as .000000 when the time is asked for, so the result differs from the
    // plain date 3010131.
    row("midnight keeps six digits", "DateTimeToFM+time", "2001-01-31T00:00:00", "3010131.000000");
    row("internal date without time", "DateTimeToFM", "2001-01-31T13:45:00", "3010131");
    // 1899-12-30 at midnight counts as "no date" and gives an empty string. The next row shows
    // that one second later is an ordinary value again: 1899 - 1700 = 199, with the time .000001.
    row("date zero is no date", "DateTimeToFM", "1899-12-30T00:00:00", "");
    row("just after date zero", "DateTimeToFM+time", "1899-12-30T00:00:01", "1991230.000001");
    row("invalid date-time is no date", "DateTimeToFM", "not a date", "");
    row("date value", "DateToFM", "2001-12-31", "3011231");
    row("first day of 1900", "DateToFM", "1900-01-01", "2000101");
    row("four-digit year", "TextDateToFM", "01/31/2001", "3010131");
    // Year 99 is taken as 1999, hence 299 in front.
    row("two-digit year", "TextDateToFM", "12/31/99", "2991231");
    row("checked text date", "CheckedTextDateToFM", "01/31/2001", "3010131");
    row("checked day not a number", "CheckedTextDateToFM", "01/xx/2001", kFailed);
    // The checked variant throws when a part is missing, as it does for a part that is not a
    // number.
    row("checked year missing", "CheckedTextDateToFM", "01/31", kFailed);
    row("external lower case one-digit day", "ExternalDateToFM", "jan 5, 1999", "2990105");
    row("external December", "ExternalDateToFM", "Dec 31, 2001", "3011231");
    row("external month unknown", "ExternalDateToFM", "Foo 5, 1999", kFailed);
    // The month must be the three-letter form; its case does not matter, as "jan" above shows.
    row("external month spelled out", "ExternalDateToFM", "January 5, 1999", kFailed);
    row("external impossible day", "ExternalDateToFM", "Feb 30, 2001", kFailed);
    // A missing year gives an empty result, while an unknown month or an impossible day throws.
    row("external without year", "ExternalDateToFM", "Jan 5,", "");
    row("external empty", "ExternalDateToFM", "", "");
    row("picker day zero", "DateToPickerDay", "1600-01-01", "0");
    // Days are counted from 1600-01-01 as day 0. The 400 years up to 2000-01-01 have 146097 days,
    // 2000 adds 366, and 2001-12-31 lies 364 days into its year: 146827.
    row("picker day of a date", "DateToPickerDay", "2001-12-31", "146827");
    row("picker no date", "DateToPickerDay", "", "-1");
    row("picker date zero is no date", "DateToPickerDay", "1899-12-30", "-1");
    row("picker day back to a date", "PickerDayToDate", "146827", "2001-12-31");
    // -1 is a marker and not the day before 1600-01-01. It becomes 1899-12-30, which
    // DateToPickerDay turns back into -1.
    row("picker -1 is date zero", "PickerDayToDate", "-1", "1899-12-30");
  }
  void dateConversions() {
    QFETCH(QString, conversion);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QString got;
    try {
      // at() throws std::out_of_range for a name missing from the table. The handler below does
      // not catch that, so a misspelled row cannot pass as a conversion error.
      got = Conversions().at(conversion)(input);
    } catch (const session::EConvertError&) {
      got = kFailed;
    }
    QCOMPARE(got, expected);
  }

  // Pieces are counted from 1. A number past the last piece gives an empty string, not an error.
  void pieceOf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("middle piece") << "a^b^c"
                                  << "^" << 2 << "b";
    QTest::newRow("last piece") << "a^b^c"
                                << "^" << 3 << "c";
    QTest::newRow("past the last") << "a^b"
                                   << "^" << 3 << "";
    // Piece 0 and an empty delimiter both return the whole text, so neither can be told from a
    // text without delimiters.
    QTest::newRow("piece 0 is the text") << "a^b"
                                         << "^" << 0 << "a^b";
    QTest::newRow("no delimiter in the text") << "abc"
                                              << "^" << 1 << "abc";
    QTest::newRow("long delimiter") << "a::b::c"
                                    << "::" << 2 << "b";
    // Two delimiters in a row enclose an empty piece; they are not merged, so "c" stays piece 3.
    QTest::newRow("empty piece") << "a^^c"
                                 << "^" << 2 << "";
    QTest::newRow("empty delimiter gives the text") << "a^b"
                                                    << "" << 2 << "a^b";
    QTest::newRow("empty text") << ""
                                << "^" << 1 << "";
  }
  void pieceOf() {
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(session::PieceOf(text, delimiter, n), expected);
  }

  // Both limits are allowed lengths: with 3 and 30, lengths 3 and 30 pass while 2 and 31 are
  // refused. An empty "shown" means that no message may appear.
  void checkFieldLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("shown");
    QTest::newRow("at the minimum") << "abc" << true << "";
    QTest::newRow("below the minimum")
        << "ab" << false << "The field entry must be greater than 3 characters!";
    QTest::newRow("at the maximum") << QString(30, 'x') << true << "";
    QTest::newRow("above the maximum")
        << QString(31, 'x') << false << "The field entry must be less than 30 characters!";
  }
  void checkFieldLength() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, shown);
    QCOMPARE(mainwin::CheckFieldLength(text, 3, 30), ok);
    // Comparing the whole list also proves that an accepted text shows nothing. On a mismatch
    // QCOMPARE returns, so messages[0] below is reached with one message present.
    QCOMPARE(dialogs().texts(), shown.isEmpty() ? QStringList() : QStringList{shown});
    if (!shown.isEmpty()) QCOMPARE(dialogs().messages[0].kind, MsgKind::Information);
  }

  // Walks the list through open and closed with the different keys. The steps depend on each
  // other: each one starts from the state the one before left.
  void comboKeyDown() {
    QComboBox combo;
    combo.addItems({"ONE", "TWO"});
    // Starts on the second row, so a key that moved the selection as well as opening the list
    // would be noticed.
    combo.setCurrentIndex(1);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // Calls the handler directly instead of sending the key to the combo box, so QComboBox's own
    // key handling cannot produce the result.
    auto press = [&](int key, Qt::KeyboardModifiers mods) {
      mainwin::ComboKeyDown(combo, QKeyEvent(QEvent::KeyPress, key, mods));
    };
    auto open = [&] { return combo.view()->isVisible(); };
    press(Qt::Key_F2, Qt::NoModifier);
    // QTRY_VERIFY runs the event loop until the list is visible or the wait times out.
    QTRY_VERIFY(open());
    QCOMPARE(combo.currentIndex(), 1);
    press(Qt::Key_F2, Qt::NoModifier);
    QTRY_VERIFY(!open());
    press(Qt::Key_Up, Qt::AltModifier);
    QTRY_VERIFY(open());
    // Alt+Down closes a list that Alt+Up opened: with the list open, the direction of the arrow
    // does not matter.
    press(Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(!open());
    press(Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);  // not Alt alone: nothing happens
    QVERIFY(!open());
    press(Qt::Key_F2, Qt::NoModifier);
    QTRY_VERIFY(open());
    press(Qt::Key_Escape, Qt::NoModifier);
    QTRY_VERIFY(!open());
  }

  void confirmClosedTeam_data() {
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("result");
    QTest::newRow("Yes") << Button::Yes << true;
    QTest::newRow("No") << Button::No << false;
  }
  void confirmClosedTeam() {
    QFETCH(Button, answer);
    QFETCH(bool, result);
    // The answer is queued before the call, because the prompt needs it before ConfirmClosedTeam
    // can return.
    dialogs().answer(answer);
    QCOMPARE(mainwin::ConfirmClosedTeam(), result);
    QCOMPARE(dialogs().texts(),
             QStringList{"This team is closed to further patient assignments.\r"
                         "While you are not currently prevented from assigning\r"
                         "this patient, you may want to check before continuing.\r"
                         "Do you wish to assign this patient now?"});
    QCOMPARE(dialogs().messages[0].buttons, Button::Yes | Button::No);
  }

  // The result codes are 0 for save, 1 for go on without saving and 2 for stay. An unchanged filer
  // gives 1 without asking, the same as answering No.
  void unsavedChangesPrompt_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("nothing changed: no box") << false << Button::None << 1;
    QTest::newRow("Yes saves") << true << Button::Yes << 0;
    QTest::newRow("No discards") << true << Button::No << 1;
    QTest::newRow("Abort stays") << true << Button::Abort << 2;
  }
  void unsavedChangesPrompt() {
    QFETCH(bool, changed);
    QFETCH(Button, answer);
    QFETCH(int, result);
    TFMFiler filer;
    // One filed field is enough to make the filer count as changed.
    if (changed) filer.AddFDA("404.51", "1,", ".01", "RED TEAM");
    // Button::None is the table's mark for "no box expected", so no answer is queued for that row.
    if (answer != Button::None) dialogs().answer(answer);
    QCOMPARE(mainwin::UnsavedChangesPrompt(filer), result);
    if (!changed) {
      QVERIFY(dialogs().messages.isEmpty());
      return;
    }
    QCOMPARE(dialogs().texts(), QStringList{"You have not saved your current changes!\r"
                                            "Do you want to save them now?"});
    QCOMPARE(dialogs().messages[0].kind, MsgKind::Confirmation);
    QCOMPARE(dialogs().messages[0].buttons, Button::Yes | Button::No | Button::Abort);
  }
};

// Supplies main() with an application object, which the combo box needs. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLimitsUtilities)
#include "utilities_test.moc"
