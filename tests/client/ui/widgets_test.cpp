// The shared widgets: linked text, radio groups, code fields and the typed-text guard.
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

#include "client/ui/code_field.h"
#include "client/ui/linked_text.h"
#include "client/ui/radio_group.h"
#include "client/ui/typed_text_guard.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/qt/type_text.h"

namespace ui = zepa::ui;

class WidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives one line of text and the HTML expected inside the wrapping div, which
  // linkedHtml adds itself.
  void linkedHtml_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("body");
    QTest::newRow("plain text is escaped") << "a < b & c"
                                           << "a &lt; b &amp; c";
    QTest::newRow("web address") << "See https://zepa.example/help now."
                                 << "See <a href=\"https://zepa.example/help\">"
                                    "https://zepa.example/help</a> now.";
    // The closing bracket and full stop belong to the sentence, so they stay out of both the
    // address and the link text.
    QTest::newRow("closing punctuation stays outside")
        << "(mailto:desk@zepa.example)."
        << "(<a href=\"mailto:desk@zepa.example\">mailto:desk@zepa.example</a>).";
    // The scheme is added to the target alone; the reader still sees the text as it was written.
    QTest::newRow("www gets a scheme")
        << "www.zepa.example"
        << "<a href=\"http://www.zepa.example\">www.zepa.example</a>";
    QTest::newRow("two addresses") << "ftp://a.example x file:///tmp/b"
                                   << "<a href=\"ftp://a.example\">ftp://a.example</a> x "
                                      "<a href=\"file:///tmp/b\">file:///tmp/b</a>";
  }
  void linkedHtml() {
    QFETCH(QString, line);
    QFETCH(QString, body);
    QCOMPARE(ui::LinkedHtml({line}), "<div style=\"white-space: pre-wrap\">" + body + "</div>");
  }

  void linkedHtmlKeepsLinesAndSpacing() {
    // The three lines are joined by two breaks, with nothing between them for the empty line. Runs
    // of spaces are passed through as they are, and the pre-wrap style is what keeps them visible.
    QString html = ui::LinkedHtml({"  two  spaces", "", "last"});
    QCOMPARE(html, QString("<div style=\"white-space: pre-wrap\">  two  spaces<br><br>last</div>"));
  }

  void radioGroupChoosesByIndex() {
    ui::RadioGroup group;
    group.setObjectName("rgrWindowSize");
    group.setItems({"Normal", "Current", "Remember"});
    // Filling the group chooses nothing, so the index is -1 until a button is picked.
    QCOMPARE(group.itemIndex(), -1);
    // The spy is attached after the items are set, so it counts just the two changes below.
    QSignalSpy changed(&group, &ui::RadioGroup::itemIndexChanged);
    group.setItemIndex(2);
    QCOMPARE(group.itemIndex(), 2);
    // Buttons are named after the group plus their index from 0, so this is the second one,
    // Current.
    group.findChild<QRadioButton*>("rgrWindowSize1")->click();
    QCOMPARE(group.itemIndex(), 1);
    // One signal came from setItemIndex and one from the click: a change made by code is announced
    // as well.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(group.button(0)->text(), QString("Normal"));
  }

  void codeFieldsShowStarsAndTypeCapitals() {
    QLineEdit access, verify;
    ui::MakeCodeField(access, true);
    ui::MakeCodeField(verify, false);
    // The flag passed to MakeCodeField decides the capitals: with true ab1;c becomes AB1;C, with
    // false the text stays as typed. text() gives the real characters although the field shows
    // stars.
    QTest::keyClicks(&access, "ab1;c");
    QTest::keyClicks(&verify, "ab1");
    QCOMPARE(access.text(), QString("AB1;C"));
    QCOMPARE(verify.text(), QString("ab1"));
    QCOMPARE(access.echoMode(), QLineEdit::Password);
    // The mask character comes from the style, so the field's own style is asked, with the field
    // passed along.
    QCOMPARE(access.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &access),
             int('*'));
  }

  // What is typed or pasted into a guarded control loses the characters the server cannot
  // store, with one warning naming them; the rest stays, and typing goes on after it.
  void typedTextGuardTakesOutWhatTheServerCannotStore() {
    auto previous = ui::Install(std::make_unique<zepa::test::ScriptedDialogs>());
    auto& dialogs = static_cast<zepa::test::ScriptedDialogs&>(ui::Current());
    const QString smile = QString::fromUtf8("\u263a"), arrow = QString::fromUtf8("\u2192"),
                  face = QString::fromUtf8("\U0001F600");
    // Each control is made as a child of the window, which therefore owns it. The text is read
    // through a function because the four classes name their getters differently.
    struct Control {
      const char* name;
      std::function<QWidget*(QWidget&)> make;
      std::function<QString(QWidget*)> text;
    } controls[] = {
        {"line edit", [](QWidget& p) { return new QLineEdit(&p); },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
        {"editable combo box",
         [](QWidget& p) {
           auto* c = new QComboBox(&p);
           c->setEditable(true);
           return c;
         },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
        {"plain text edit", [](QWidget& p) { return new QPlainTextEdit(&p); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
        {"text edit", [](QWidget& p) { return new QTextEdit(&p); },
         [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); }},
    };
    for (const Control& c : controls) {
      QWidget window;
      QWidget* control = c.make(window);
      ui::GuardTypedText(control);
      window.show();
      control->setFocus();
      zepa::test::TypeText(control, "ab" + smile + "c");
      QCOMPARE(c.text(control), QString("abc"));
      // The paste holds x, y and é, which Windows-1252 has, and an arrow, a face and the arrow
      // again, which it lacks. The face takes two QChars in a QString but must be removed and
      // named as one character.
      QApplication::clipboard()->setText("x" + arrow + "y\u00e9" + face + arrow);
      QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
      // The z must land after the é, which shows that the cursor ends up behind the cleaned text.
      QTest::keyClicks(control, "z");
      QCOMPARE(c.text(control), QString::fromUtf8("abcxy\u00e9z"));
      // Typing and pasting bring one warning each. The arrow was pasted twice but is named once,
      // in order of first appearance.
      QCOMPARE(dialogs.texts(),
               QStringList({ui::UnstorableWarning({smile}), ui::UnstorableWarning({arrow, face})}));
      // The seam is shared by all four rounds, so its record is emptied before the next control.
      dialogs.messages.clear();
    }
    QCOMPARE(ui::UnstorableWarning({arrow, face}),
             "The characters \"" + arrow + "\", \"" + face +
                 "\" cannot be entered: the server stores only the characters of the Windows-1252 "
                 "character set. The rest of the text is kept.");
    // The local reference to the scripted seam must not be used after this.
    ui::Install(std::move(previous));
  }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
