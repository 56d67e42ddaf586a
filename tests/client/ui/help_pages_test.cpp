// Every help topic the client's windows, buttons, menu items, pickers and message boxes carry has
// a page in the help book. The topics are read from the client's sources, where each is written
// in one of a few forms (a help constant, a topic passed to the help calls, a menu item's or a
// picker's topic); the fixture below shows that each form is found.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "client/ui/help.h"

namespace {

const QList<QRegularExpression>& TopicForms() {
  static const QList<QRegularExpression> forms = {
      // static constexpr int kHelpContext = 90000; kHelpGeneral = 41210, kHelpSettings = ...
      QRegularExpression(R"(\bk\w*Help\w*\s*=\s*(\d+))"),
      // ui::ShowHelp(100), ShowHelpContext(100)
      QRegularExpression(R"(\bShowHelp(?:Context)?\(\s*(\d+)\s*\))"),
      // ui::SetHelpContext(*cmdSave, 1230)
      QRegularExpression(R"(\bSetHelpContext\([^;]*?,\s*(\d+)\s*\))"),
      // Item(mnuFile, "Logon1", "Orvik &Logon", Qt::CTRL | Qt::Key_O, 42000)
      QRegularExpression(R"(\bItem\([^;]*?,\s*(\d{3,})\s*\))"),
      // NewLookUp(ltrTeam, "FMLookUp1", 41100, this)
      QRegularExpression(R"(\bNewLookUp\([^;]*?"\w+",\s*(\d+))"),
      // MessageDlg(kind, text, buttons, 80000)
      QRegularExpression(R"(\bMessageDlg\([^;]*?,\s*(\d{3,})\s*\))"),
  };
  return forms;
}

QSet<int> TopicsIn(const QString& source) {
  QSet<int> topics;
  for (const QRegularExpression& form : TopicForms()) {
    for (auto it = form.globalMatch(source); it.hasNext();) topics << it.next().captured(1).toInt();
  }
  return topics;
}

}  // namespace

class HelpPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void eachFormOfATopicIsFound() {
    const QString source = R"(
      static constexpr int kHelpGeneral = 41210, kHelpSettings = 41220;
      static constexpr int kTeamHelpContext = 70100;
      ui::ShowHelp(100); ShowHelpContext( 6000 );
      ui::SetHelpContext(*cmdSave, 1230);
      Exit1 = Item(mnuFile, "Logon1", QStringLiteral("Orvik &Logon"), Qt::CTRL | Qt::Key_O, 42000);
      FMLookUp1 = NewLookUp(ltrTeam, "FMLookUp1", 41100, this);
      ui::MessageDlg(ui::MsgKind::Warning, text,
                     ui::Button::Ok | ui::Button::Help, 80000);
      resize(640, 480); setFixedWidth(kClientWidth);)";
    QCOMPARE(TopicsIn(source),
             (QSet<int>{41210, 41220, 70100, 100, 6000, 1230, 42000, 41100, 80000}));
  }

  void everyTopicHasAPage() {
    QSet<int> topics;
    QDirIterator files(ZEPA_CLIENT_SOURCES, {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      topics += TopicsIn(QString::fromUtf8(file.readAll()));
    }
    QVERIFY(topics.size() > 30);  // the sources were read
    QStringList missing;
    for (int topic : topics)
      if (topic > 0 && zepa::ui::HelpPage(ZEPA_HELP_BOOK, topic).isEmpty())
        missing << QString::number(topic);
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable("no page for " + missing.join(", ")));
  }
};

QTEST_MAIN(HelpPagesTest)
#include "help_pages_test.moc"
