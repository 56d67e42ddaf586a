// The shared widgets: linked text, radio groups and code fields.
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include "client/ui/code_field.h"
#include "client/ui/linked_text.h"
#include "client/ui/radio_group.h"

namespace ui = zepa::ui;

class WidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void linkedHtml_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("body");
    QTest::newRow("plain text is escaped") << "a < b & c"
                                           << "a &lt; b &amp; c";
    QTest::newRow("web address") << "See https://zepa.example/help now."
                                 << "See <a href=\"https://zepa.example/help\">"
                                    "https://zepa.example/help</a> now.";
    QTest::newRow("closing punctuation stays outside")
        << "(mailto:desk@zepa.example)."
        << "(<a href=\"mailto:desk@zepa.example\">mailto:desk@zepa.example</a>).";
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
    QString html = ui::LinkedHtml({"  two  spaces", "", "last"});
    QCOMPARE(html, QString("<div style=\"white-space: pre-wrap\">  two  spaces<br><br>last</div>"));
  }

  void radioGroupChoosesByIndex() {
    ui::RadioGroup group;
    group.setObjectName("rgrWindowSize");
    group.setItems({"Normal", "Current", "Remember"});
    QCOMPARE(group.itemIndex(), -1);
    QSignalSpy changed(&group, &ui::RadioGroup::itemIndexChanged);
    group.setItemIndex(2);
    QCOMPARE(group.itemIndex(), 2);
    group.findChild<QRadioButton*>("rgrWindowSize1")->click();
    QCOMPARE(group.itemIndex(), 1);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(group.button(0)->text(), QString("Normal"));
  }

  void codeFieldsShowStarsAndTypeCapitals() {
    QLineEdit access, verify;
    ui::MakeCodeField(access, true);
    ui::MakeCodeField(verify, false);
    QTest::keyClicks(&access, "ab1;c");
    QTest::keyClicks(&verify, "ab1");
    QCOMPARE(access.text(), QString("AB1;C"));
    QCOMPARE(verify.text(), QString("ab1"));
    QCOMPARE(access.echoMode(), QLineEdit::Password);
    QCOMPARE(access.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &access),
             int('*'));
  }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
