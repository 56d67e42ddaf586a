// The sign-on look settings: defaults written back, the value forms "Sign-on Properties" stores,
// how a stored look places the window and styles the intro text.
#include <QFontDatabase>
#include <QFontDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include "client/broker/config/settings.h"
#include "client/broker/config/signon_configuration.h"
#include "client/broker/config/signon_look.h"
#include "client/broker/config/signon_settings.h"
#include "client/ui/radio_group.h"
#include "tests/support/qt/dialog_fixture.h"

using namespace zepa;
using settings::Root;

namespace {

// Reads the raw stored text and leaves parsing aside, so a test can compare the exact form, such
// as "1^50^100".
QString Stored(const QString& name) {
  return settings::ReadOnly(Root::Machine, settings::kSignonKey, name);
}
void Store(const QString& name, const QString& value) {
  settings::Write(Root::Machine, settings::kSignonKey, name, value);
}
// Clicks the button as a user would, instead of setting the index, so the group's own click
// handling runs. The index counts from 0, and the group must exist in the dialog under the given
// name.
void Choose(QDialog& d, const char* group, int index) {
  d.findChild<ui::RadioGroup*>(group)->button(index)->click();
}
void Press(QDialog& d, const char* button) {
  d.findChild<QPushButton*>(button)->click();
}

}  // namespace

class SignonPropertiesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and again for each data row, so stored values and
  // window geometry do not carry over from one case to the next.
  void init() {
    fixture_ = std::make_unique<test::DialogFixture>();
    window_ = std::make_unique<QWidget>();
    // The window is the parent and owns the text field; intro_ is only a plain pointer and is
    // valid as long as window_ is.
    intro_ = new QTextEdit(window_.get());
    window_->resize(700, 500);
    // Left and top differ on purpose of the checks below: with equal numbers, a mix-up of the two
    // in the stored form would go unnoticed.
    window_->move(100, 50);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    // The problems are fetched while the fixture still exists and checked last, because a failing
    // QVERIFY2 returns at once and would skip the teardown. The window goes before the fixture.
    QString problems = fixture_->problems();
    window_.reset();
    fixture_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void missingValuesAreWrittenBackWithTheirDefaults() {
    // This read is also what writes the defaults: nothing was stored before it, and the lines
    // below find the values in place.
    settings::SignonLook look = settings::ReadSignonLook();
    QCOMPARE(Stored("SignonPos"), QString("0"));
    QCOMPARE(Stored("SignonSiz"), QString("0"));
    QCOMPARE(Stored("IntroBackClr"), QString("0"));
    QCOMPARE(Stored("IntroTextFont"), QString("Courier New^8"));
    // Only the presence of the style is checked here; its effect is checked through the font,
    // which has to come out bold.
    QVERIFY(settings::ValueNames(Root::Machine, settings::kSignonKey).contains("IntroTextStyle"));
    QFont font = broker::IntroFont(look);
    QCOMPARE(font.family(), QString("Courier New"));
    QCOMPARE(font.pointSize(), 8);
    QVERIFY(font.bold());
    QCOMPARE(broker::IntroBackground(look.background), QColor(255, 251, 240));
  }

  // An empty style stands for the default, bold, so a plain font needs a mark of its own: "R"
  // gives none of the four flags.
  void styleLetters_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("flags");  // b, i, u, s present when set
    QTest::newRow("empty means bold") << ""
                                      << "b";
    QTest::newRow("BI") << "BI"
                        << "bi";
    QTest::newRow("underline alone") << "U"
                                     << "u";
    QTest::newRow("all") << "BIUS"
                         << "bius";
    QTest::newRow("plain") << "R"
                           << "";
  }
  void styleLetters() {
    QFETCH(QString, style);
    QFETCH(QString, flags);
    Store("IntroTextStyle", style);
    QFont font = broker::IntroFont(settings::ReadSignonLook());
    // The flags are joined in the fixed order b, i, u, s, so one string comparison checks both the
    // flags that must be set and those that must not. "BI" gives "bi".
    QString seen = QString(font.bold() ? "b" : "") + (font.italic() ? "i" : "") +
                   (font.underline() ? "u" : "") + (font.strikeOut() ? "s" : "");
    QCOMPARE(seen, flags);
  }

  void currentStoresTheWindowGeometryAndLaterWindowsUseIt() {
    // The script is queued before the window is opened, since ShowSignonProperties does not return
    // until the dialog has been closed.
    fixture_->dialogs().onDialog("TSignonConfiguration", [](QDialog& d) {
      QCOMPARE(d.minimumSize(), d.maximumSize());  // a fixed frame
      Choose(d, "rgrWindowPosition", 1);
      Choose(d, "rgrWindowSize", 1);
      Choose(d, "rgrIntroBackClr", 1);
      Press(d, "btnOK");
    });
    QVERIFY(broker::ShowSignonProperties(*window_, *intro_));
    // The position is stored as choice, top, left, the reverse of move(): the window moved to
    // (100, 50) gives "1^50^100". The size keeps the order of resize(), width then height.
    QCOMPARE(Stored("SignonPos"), QString("1^50^100"));
    QCOMPARE(Stored("SignonSiz"), QString("1^700^500"));
    QCOMPARE(Stored("IntroBackClr"), QString("1"));
    QCOMPARE(window_->size(), QSize(700, 500));  // not reset: the size choice is not "Normal"
    QCOMPARE(intro_->palette().color(QPalette::Base), QColor(Qt::white));

    // A new window with no geometry of its own shows that size and position come from the stored
    // values alone.
    QWidget later;
    broker::PlaceSignonWindow(later, settings::ReadSignonLook());
    QCOMPARE(later.size(), QSize(700, 500));
    QCOMPARE(later.pos(), QPoint(100, 50));
  }

  void rememberStoresTheChoiceAndTheGeometryWhenTheWindowCloses() {
    fixture_->dialogs().onDialog("TSignonConfiguration", [](QDialog& d) {
      Choose(d, "rgrWindowPosition", 2);
      Choose(d, "rgrWindowSize", 2);
      Press(d, "btnOK");
    });
    QVERIFY(broker::ShowSignonProperties(*window_, *intro_));
    // With choice 2, OK stores only the choice. The numbers are added by RememberSignonPlacement,
    // so a resize or move made after OK still counts.
    QCOMPARE(Stored("SignonPos"), QString("2"));
    QCOMPARE(Stored("SignonSiz"), QString("2"));
    window_->resize(640, 480);
    window_->move(20, 10);
    broker::RememberSignonPlacement(*window_, settings::ReadSignonLook());
    QCOMPARE(Stored("SignonSiz"), QString("2^640^480"));
    // Top comes first again: move(20, 10) is stored as "2^10^20".
    QCOMPARE(Stored("SignonPos"), QString("2^10^20"));
  }

  // Each row spoils both values in one way: the numbers are missing, are not numbers, or are fine
  // but follow a choice that does not exist.
  void unreadableStoredValuesGiveTheNormalCentredWindow_data() {
    QTest::addColumn<QString>("pos");
    QTest::addColumn<QString>("siz");
    QTest::newRow("choices without values") << "1"
                                            << "2";
    QTest::newRow("values that are not numbers") << "2^top^left"
                                                 << "1^wide^high";
    QTest::newRow("choice that is not one") << "7^5^5"
                                            << "x^800^600";
  }
  void unreadableStoredValuesGiveTheNormalCentredWindow() {
    QFETCH(QString, pos);
    QFETCH(QString, siz);
    Store("SignonPos", pos);
    Store("SignonSiz", siz);
    QWidget window;
    // A known starting point, so that a window left where it was can be told from one that was
    // placed.
    window.move(3, 3);
    broker::PlaceSignonWindow(window, settings::ReadSignonLook());
    QCOMPARE(window.size(), QSize(631, 467));
    QVERIFY(window.pos() != QPoint(3, 3));
    // In the last row "7^5^5" holds a usable position behind an invalid choice; the numbers must
    // not be applied on their own.
    QVERIFY(window.pos() != QPoint(5, 5));
  }

  void defaultsAskFirstAndAreStoredOnlyByOk() {
    // Every setting starts away from its default, so each one has to change for the checks after
    // the reset to hold.
    Store("SignonPos", "1^5^5");
    Store("SignonSiz", "1^800^600");
    Store("IntroBackClr", "1");
    Store("IntroTextFont", "Arial^12");
    Store("IntroTextStyle", "I");
    // The answers are used in order: No for the first press of btnDefaults, Yes for the second.
    fixture_->dialogs().answer(ui::Button::No);
    fixture_->dialogs().answer(ui::Button::Yes);
    fixture_->dialogs().onDialog("TSignonConfiguration", [](QDialog& d) {
      QCOMPARE(d.findChild<ui::RadioGroup*>("rgrWindowSize")->itemIndex(), 1);
      Press(d, "btnDefaults");  // No: nothing changes
      QCOMPARE(d.findChild<ui::RadioGroup*>("rgrWindowSize")->itemIndex(), 1);
      Press(d, "btnDefaults");
      QCOMPARE(d.findChild<ui::RadioGroup*>("rgrWindowPosition")->itemIndex(), 0);
      QCOMPARE(d.findChild<ui::RadioGroup*>("rgrWindowSize")->itemIndex(), 0);
      QCOMPARE(d.findChild<ui::RadioGroup*>("rgrIntroBackClr")->itemIndex(), 0);
      // The confirmed reset has so far changed only the dialog; the stored font stays until OK is
      // pressed, so leaving by another way than OK would not have lost it.
      QCOMPARE(Stored("IntroTextFont"), QString("Arial^12"));
      Press(d, "btnOK");
    });
    QVERIFY(broker::ShowSignonProperties(*window_, *intro_));
    auto& shown = fixture_->dialogs().messages;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text,
             QString("Are you sure you want to reset all settings to their defaults?"));
    QCOMPARE(shown[0].kind, ui::MsgKind::Warning);
    QCOMPARE(shown[0].buttons, ui::Button::Yes | ui::Button::No);
    QCOMPARE(Stored("SignonPos"), QString("0"));
    QCOMPARE(Stored("SignonSiz"), QString("0"));
    QCOMPARE(Stored("IntroBackClr"), QString("0"));
    QCOMPARE(Stored("IntroTextFont"), QString("Courier New^8"));
    QCOMPARE(Stored("IntroTextStyle"), QString("B"));
    // The open window shrinks from 700 by 500 at once, because the size choice is now 0. In the
    // test with choice 1 it kept its size.
    QCOMPARE(window_->size(), QSize(631, 467));
    QCOMPARE(intro_->palette().color(QPalette::Base), QColor(255, 251, 240));
    QCOMPARE(intro_->font().family(), QString("Courier New"));
    QVERIFY(intro_->font().bold());
  }

  void aPlainFontChosenStaysPlain() {
    // Any installed family with a plain style; the font dialog picks its style by name.
    QString family, style;
    for (const QString& f : QFontDatabase::families())
      for (const QString& st : QFontDatabase::styles(f))
        if (family.isEmpty() && !QFontDatabase::bold(f, st) && !QFontDatabase::italic(f, st)) {
          family = f;
          style = st;
        }
    QVERIFY(!family.isEmpty());
    // Three steps for one call: Properties opens the font window through Button1, the font window
    // is accepted, and Properties is then handled a second time to press OK. Queued in another
    // order, the steps would not meet their windows.
    fixture_->dialogs().onDialog("TSignonConfiguration", [](QDialog& d) { Press(d, "Button1"); });
    fixture_->dialogs().onDialog("QFontDialog", [&](QDialog& d) {
      static_cast<QFontDialog&>(d).setCurrentFont(QFontDatabase::font(family, style, 11));
      d.accept();
    });
    fixture_->dialogs().onDialog("TSignonConfiguration", [](QDialog& d) { Press(d, "btnOK"); });
    QVERIFY(broker::ShowSignonProperties(*window_, *intro_));
    QCOMPARE(Stored("IntroTextFont"), family + "^11");
    // The font is built again from the stored values. A plain choice stored as an empty style
    // would come back bold here, since empty means bold.
    QFont font = broker::IntroFont(settings::ReadSignonLook());
    QVERIFY(!font.bold());
    QVERIFY(!font.italic());
    QCOMPARE(intro_->font().pointSize(), 11);
  }

 private:
  std::unique_ptr<test::DialogFixture> fixture_;
  std::unique_ptr<QWidget> window_;
  // Not owned: it is deleted together with window_ and set anew by init.
  QTextEdit* intro_ = nullptr;
};

// Supplies a main with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SignonPropertiesTest)
#include "signon_properties_test.moc"
