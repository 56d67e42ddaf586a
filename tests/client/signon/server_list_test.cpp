// "Connect To" and "Add Server": the known servers from both stores, the default entry, adding a
// server, and the address shown for a name.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "client/broker/config/resolve_address.h"
#include "client/broker/config/rpc_config.h"
#include "client/broker/config/settings.h"
#include "client/ui/help.h"
#include "tests/support/qt/dialog_fixture.h"

using namespace zepa;
using settings::Root;

namespace {

// Reads the entries in display order, each as "name,port", so the tests can check order and
// duplicates together.
QStringList Items(QDialog& d) {
  auto* box = d.findChild<QComboBox*>("cboServer");
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

void Press(QDialog& d, const char* button) {
  d.findChild<QPushButton*>(button)->click();
}

}  // namespace

// Each test queues what to do in the dialogs and then calls ChooseServer, which returns once the
// last dialog has closed. The result is checked in the returned server and port and in the two
// settings stores.
class ServerListTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { fixture_ = std::make_unique<test::DialogFixture>(); }
  void cleanup() {
    // Taken before the fixture is destroyed, and checked only afterwards, since a failing check
    // returns from the function immediately.
    QString problems = fixture_->problems();
    fixture_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  void withNoServersTheDefaultIsOfferedAndWrittenToTheMachineStore() {
    QString helpWhileOpen;
    fixture_->dialogs().onDialog("TrpcConfig", [&](QDialog& d) {
      // The offered entry is "BROKERSERVER,9200", which ChooseServer later splits at the comma
      // into the server and port checked below.
      QCOMPARE(Items(d), QStringList{"BROKERSERVER,9200"});
      QCOMPARE(d.findChild<QLabel*>("pnlPort")->text(), QString("9200"));
      QVERIFY(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      QVERIFY(!d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
      QCOMPARE(d.minimumSize(), d.maximumSize());  // a fixed frame
      // The help file is switched only while the dialog is open, so it has to be read in here;
      // after the call the former file is expected back.
      helpWhileOpen = ui::HelpFile();
      Press(d, "btnOk");
    });
    QString server, port;
    QVERIFY(broker::ChooseServer(server, port));
    QCOMPARE(server, QString("BROKERSERVER"));
    QCOMPARE(port, QString("9200"));
    QCOMPARE(settings::ValueNames(Root::Machine, settings::kServersKey),
             QStringList{"BROKERSERVER,9200"});
    QVERIFY(settings::ValueNames(Root::User, settings::kServersKey).isEmpty());
    QCOMPARE(helpWhileOpen, QString("tavro.hlp"));
    QCOMPARE(ui::HelpFile(), QString("Zepa.hlp"));
  }

  // Entries are compared without regard to case: "zepa1,9200" and "ZEPA1,9200" become one, in the
  // spelling of the machine store, whose entries come first.
  void aServerInBothStoresIsListedOnceAndAnotherEntryCanBeChosen() {
    settings::Write(Root::Machine, settings::kServersKey, "zepa1,9200", "");
    settings::Write(Root::User, settings::kServersKey, "ZEPA1,9200", "");
    settings::Write(Root::User, settings::kServersKey, "10.0.0.7,9300", "");
    fixture_->dialogs().onDialog("TrpcConfig", [](QDialog& d) {
      QCOMPARE(Items(d), QStringList({"zepa1,9200", "10.0.0.7,9300"}));
      auto* box = d.findChild<QComboBox*>("cboServer");
      box->setCurrentIndex(1);
      // Setting the index from code does not emit activated, so it is sent by hand to have the
      // port and address labels follow the new choice.
      emit box->activated(1);
      QCOMPARE(d.findChild<QLabel*>("pnlPort")->text(), QString("9300"));
      QCOMPARE(d.findChild<QLabel*>("pnlAddress")->text(), QString("10.0.0.7"));
      Press(d, "btnOk");
    });
    QString server, port;
    QVERIFY(broker::ChooseServer(server, port));
    QCOMPARE(server, QString("10.0.0.7"));
    QCOMPARE(port, QString("9300"));
  }

  void newAddsToTheUserStoreOnlyAndIsChosen() {
    settings::Write(Root::Machine, settings::kServersKey, "10.0.0.1,9200", "");
    // Three handlers are queued in the order the dialogs appear: the server list, the form for a
    // new server, and the list once more with the added entry already selected.
    fixture_->dialogs().onDialog("TrpcConfig", [](QDialog& d) { Press(d, "New"); });
    fixture_->dialogs().onDialog("TfrmAddServer", [](QDialog& d) {
      auto* ok = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      // OK is disabled until both fields hold something usable, so it is looked at before and
      // after typing.
      QVERIFY(!ok->isEnabled());
      QCOMPARE(d.minimumSize(), d.maximumSize());
      // Real key presses are sent because they pass through the field's input checks, which
      // setText would bypass.
      QTest::keyClicks(d.findChild<QLineEdit*>("edtAddress"), "127.0.0.1");
      QTest::keyClicks(d.findChild<QLineEdit*>("edtPortNumber"), "9250");
      QVERIFY(ok->isEnabled());
      ok->click();
    });
    fixture_->dialogs().onDialog("TrpcConfig", [](QDialog& d) {
      QCOMPARE(Items(d), QStringList({"10.0.0.1,9200", "127.0.0.1,9250"}));
      QCOMPARE(d.findChild<QComboBox*>("cboServer")->currentText(), QString("127.0.0.1,9250"));
      QCOMPARE(d.findChild<QLabel*>("pnlPort")->text(), QString("9250"));
      Press(d, "btnOk");
    });
    QString server, port;
    QVERIFY(broker::ChooseServer(server, port));
    QCOMPARE(server + "," + port, QString("127.0.0.1,9250"));
    QCOMPARE(settings::ValueNames(Root::User, settings::kServersKey),
             QStringList{"127.0.0.1,9250"});
    QCOMPARE(settings::ValueNames(Root::Machine, settings::kServersKey),
             QStringList{"10.0.0.1,9200"});
  }

  // The last two rows are accepted because unwanted characters are dropped as they are typed:
  // "zepa,1" arrives as "zepa1" and "a/b\c" as "abc". A comma has to stay out of the name, since
  // it separates name and port in the stored entry.
  void addServerRefusesWhatCannotBeAnEntry_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("entry");  // what the user store receives; empty: nothing
    QTest::newRow("name and port") << "zepa-east.example"
                                   << "9200"
                                   << "zepa-east.example,9200";
    QTest::newRow("no address") << ""
                                << "9200"
                                << "";
    QTest::newRow("no port") << "zepa"
                             << ""
                             << "";
    QTest::newRow("port zero") << "zepa"
                               << "0"
                               << "";
    // 70000 lies above 65535, the highest TCP port.
    QTest::newRow("port too large") << "zepa"
                                    << "70000"
                                    << "";
    QTest::newRow("comma is not taken") << "zepa,1"
                                        << "9200"
                                        << "zepa1,9200";
    QTest::newRow("path characters are not taken") << "a/b\\c"
                                                   << "9200"
                                                   << "abc,9200";
  }
  void addServerRefusesWhatCannotBeAnEntry() {
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, entry);
    // An empty expected entry marks a row that must be refused, so this one flag decides the state
    // of OK, the button pressed and the content of the store.
    const bool accepted = !entry.isEmpty();
    fixture_->dialogs().onDialog("TrpcConfig", [](QDialog& d) { Press(d, "New"); });
    fixture_->dialogs().onDialog("TfrmAddServer", [&](QDialog& d) {
      auto* edit = d.findChild<QLineEdit*>("edtAddress");
      QTest::keyClicks(edit, address);
      QTest::keyClicks(d.findChild<QLineEdit*>("edtPortNumber"), port);
      auto* ok = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      QCOMPARE(ok->isEnabled(), accepted);
      if (accepted)
        ok->click();
      else
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    // The list comes back after the form whether or not a server was added, so it always needs a
    // second handler.
    fixture_->dialogs().onDialog("TrpcConfig", [](QDialog& d) { Press(d, "btnCancel"); });
    QString server, p;
    // Cancelling the list makes the call return false, yet a server added before that stays in the
    // user store, as the next check shows for the accepted rows.
    QVERIFY(!broker::ChooseServer(server, p));
    QCOMPARE(settings::ValueNames(Root::User, settings::kServersKey),
             accepted ? QStringList{entry} : QStringList{});
  }

  // The rows cover the four outcomes: a fixed text for an empty name, a dotted address returned
  // unchanged, a name that resolves, and a fixed text for one that does not.
  void resolveAddress_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "No Name to Resolve!";
    QTest::newRow("dotted") << "10.20.30.40"
                            << "10.20.30.40";
    QTest::newRow("name") << "localhost"
                          << "127.0.0.1";
    // A name no host can have is refused before any resolver is asked, so the row needs no
    // network and sends nothing off the machine.
    QTest::newRow("impossible name") << "no such host"
                                     << "Unknown!";
  }
  void resolveAddress() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(broker::ResolveAddress(name), shown);
  }

 private:
  // Rebuilt by init and released by cleanup, so entries that one row writes to the stores are not
  // expected in the next.
  std::unique_ptr<test::DialogFixture> fixture_;
};

QTEST_MAIN(ServerListTest)
#include "server_list_test.moc"
