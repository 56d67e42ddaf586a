// The lookup dialog and the lookup combo box against zepa-server: listing, paging with More,
// Find with too many, no and some matches, New, Cancel; the combo box's typed search, its
// " <<< More >>> " item and Enter with one match.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/gui/lookup_form.h"
#include "client/datadict/lister.h"
#include "tests/client/datadict/dd_server.h"

using namespace zepa::test;

namespace {

// Added to the services the fixture holds.
const QStringList kAdded = {
    "CARDIOLOGY",  "CARDIAC SURGERY", "DERMATOLOGY",  "GERIATRICS",  "HEMATOLOGY", "INFECTIOUS",
    "MEDICINE",    "NEPHROLOGY",      "NEUROLOGY",    "NURSING",     "ONCOLOGY",   "OPTOMETRY",
    "ORTHOPEDICS", "PATHOLOGY",       "PEDIATRICS",   "PODIATRY",    "PSYCHIATRY", "PSYCHOLOGY",
    "RADIOLOGY",   "REHABILITATION",  "RHEUMATOLOGY", "SOCIAL WORK", "SURGERY",    "UROLOGY"};

QStringList Items(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

// Finds a button by object name; a name the dialog doesn't have gives null.
QPushButton* ButtonOf(QDialog& d, const char* name) {
  return d.findChild<QPushButton*>(name);
}

QListWidget* PickOf(QDialog& d) {
  return d.findChild<QListWidget*>("lstPick");
}

}  // namespace

// One server serves the whole run, while the lister and lookup are made anew for each test. A
// dialog is driven by a handler that must be registered before Execute, because Execute returns
// only once the handler has closed the dialog; the outcome is then checked from the lookup's
// fields.
class TestLookUp : public QObject {
  Q_OBJECT
  std::unique_ptr<DataDictServer> server_;
  QMap<QString, QString> ien_;  // service name -> IEN
  QStringList services_;        // every service, in the order the server lists them
  std::unique_ptr<TFMLister> ltr_;
  std::unique_ptr<TFMLookUp> lkp_;

  ScriptedDialogs& script() { return server_->dialogs(); }

 private slots:
  void initTestCase() {
    // An exception during start-up is turned into text, so the run stops with its reason instead
    // of an escaped exception.
    const QString failed = Raised([&] {
      server_ = std::make_unique<DataDictServer>();
      for (const QString& name : kAdded) server_->Add("49", {{".01", name}});
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    TFMLister all;
    all.setRPCBroker(&server_->broker());
    // Number keeps its default, which asks for all entries, so one fetch gives the reference list
    // that the page checks are compared with.
    all.FileNumber = "49";
    all.ListerOptions = loPackedResults;
    TFMRecordStrings names;
    all.FetchList(&names);
    services_ = names.Strings();
    for (int i = 0; i < names.Count(); ++i) ien_[names.String(i)] = names.Record(i)->IEN;
    // Two pages of ten must leave something over, or More would already be disabled after the
    // second page.
    QVERIFY(services_.size() > 21);
    // Names serve as keys of ien_ and are searched with indexOf, so a duplicate would make both
    // ambiguous.
    QCOMPARE(QSet<QString>(services_.begin(), services_.end()).size(), services_.size());
  }

  void init() {
    QVERIFY(server_);
    server_->ForgetShown();
    ltr_ = std::make_unique<TFMLister>();
    ltr_->setObjectName("ltrService");
    ltr_->setRPCBroker(&server_->broker());
    ltr_->FileNumber = "49";
    ltr_->ListerOptions = loPackedResults;
    // The page size that the paging checks below count on.
    ltr_->Number = "10";
    lkp_ = std::make_unique<TFMLookUp>();
    lkp_->setObjectName("lkpService");
    lkp_->SetFMLister(ltr_.get());
  }

  void cleanup() {
    // The lookup refers to the lister, so it goes first.
    lkp_.reset();
    ltr_.reset();
    // The server is null if start-up failed, hence the guard.
    if (server_) QCOMPARE(server_->problems(), QString());
  }

  void listsPagesAndHandsTheChoiceBack() {
    lkp_->Title = "Select Service";
    lkp_->HelpContext = 42;
    script().onDialog("TfrmLookUp", [&](QDialog& d) {
      QCOMPARE(d.windowTitle(), "Select Service");
      QListWidget* pick = PickOf(d);
      // The first page is already listed when the dialog opens, with its first row selected so
      // that OK can be used at once.
      QCOMPARE(Items(*pick), services_.mid(0, 10));
      QCOMPARE(pick->currentRow(), 0);
      QVERIFY(ButtonOf(d, "OKBtn")->isEnabled());
      QVERIFY(!ButtonOf(d, "cmdNew")->isVisible());
      // Help is offered because HelpContext is set; without it the button stays hidden.
      QVERIFY(ButtonOf(d, "HelpBtn")->isVisible());
      QPushButton* more = ButtonOf(d, "MoreBtn");
      QVERIFY(more->isVisible());
      QVERIFY(more->isEnabled());
      more->click();
      // More appends instead of replacing, and moves the selection to the last entry added: row 19
      // of 20.
      QCOMPARE(Items(*pick), services_.mid(0, 20));
      QCOMPARE(pick->currentRow(), 19);
      QVERIFY(more->isEnabled());
      more->click();
      QCOMPARE(Items(*pick), services_);
      QVERIFY(!more->isEnabled());
      ButtonOf(d, "HelpBtn")->click();
      pick->setCurrentRow(int(services_.indexOf("SURGERY")));
      ButtonOf(d, "OKBtn")->click();
    });
    // Starts with the opposite value, so the check below proves that Execute writes it.
    bool isNew = true;
    QVERIFY(lkp_->Execute(isNew));
    QVERIFY(!isNew);
    QCOMPARE(lkp_->SelectedIEN, ien_["SURGERY"]);
    QCOMPARE(lkp_->SelectedIndex, int(services_.indexOf("SURGERY")));
    // The window's lister now holds every listed record, the chosen one among them.
    QCOMPARE(ltr_->FindRecord(lkp_->SelectedIEN), lkp_->SelectedRecord);
    QCOMPARE(ltr_->RecordList.Count(), services_.size());
    QCOMPARE(script().helps.size(), 1);
    QCOMPARE(script().helps.first().second, 42);
  }

  void moreStaysHiddenForAllEntries() {
    // With no page limit everything arrives at once, so there is never a further page to offer.
    ltr_->Number = "*";
    script().onDialog("TfrmLookUp", [&](QDialog& d) {
      QCOMPARE(PickOf(d)->count(), services_.size());
      QVERIFY(!ButtonOf(d, "MoreBtn")->isVisible());
      QVERIFY(!ButtonOf(d, "HelpBtn")->isVisible());
      // The caption used when no Title is set.
      QCOMPARE(d.windowTitle(), "Look Up Utility");
      ButtonOf(d, "CancelBtn")->click();
    });
    bool isNew = true;
    QVERIFY(!lkp_->Execute(isNew));
    QVERIFY(!isNew);
    // Cancel leaves "-1", which keeps it distinct from the "0" that New returns.
    QCOMPARE(lkp_->SelectedIEN, "-1");
    QCOMPARE(lkp_->SelectedIndex, -1);
    QVERIFY(!lkp_->SelectedRecord);
  }

  void findTooManyNoneAndSome() {
    // Allows a single match, while "CARD" fits both CARDIAC SURGERY and CARDIOLOGY.
    lkp_->FMFinderNumber = "1";
    // Scripted answers are used up in order, one for each press of Find.
    script().answerInput(QString("CARD"));
    script().answerInput(QString("ZZZ"));
    script().onDialog("TfrmLookUp", [&](QDialog& d) {
      QListWidget* pick = PickOf(d);
      QPushButton* find = ButtonOf(d, "cmdFind");
      find->click();  // two matches, one allowed
      QCOMPARE(script().texts(), QStringList{"Too many matches found.  Please be more specific."});
      QCOMPARE(script().messages.first().kind, zepa::ui::MsgKind::Information);
      // A failed search leaves the previous list and selection usable.
      QCOMPARE(Items(*pick), services_.mid(0, 10));
      QVERIFY(ButtonOf(d, "OKBtn")->isEnabled());
      find->click();  // nothing matches
      QCOMPARE(script().texts().last(), "No match was found");
      QCOMPARE(Items(*pick), services_.mid(0, 10));
      QVERIFY(ButtonOf(d, "OKBtn")->isEnabled());
      QCOMPARE(script().prompts,
               (QStringList{"Find...: Enter search string:", "Find...: Enter search string:"}));
      d.reject();
    });
    bool isNew = false;
    QVERIFY(!lkp_->Execute(isNew));

    // With the limit removed, the same search text now succeeds.
    lkp_->FMFinderNumber.clear();
    script().answerInput(QString("CARD"));
    script().onDialog("TfrmLookUp", [&](QDialog& d) {
      ButtonOf(d, "cmdFind")->click();
      QListWidget* pick = PickOf(d);
      QCOMPARE(Items(*pick), (QStringList{"CARDIAC SURGERY", "CARDIOLOGY"}));
      QCOMPARE(pick->currentRow(), 0);
      // The list now holds search results, so there is no next page to append.
      QVERIFY(!ButtonOf(d, "MoreBtn")->isEnabled());
      pick->setCurrentRow(1);
      // A double click accepts the entry without OK. The signal is emitted directly, so no mouse
      // position is needed.
      emit pick->itemDoubleClicked(pick->item(1));
    });
    QVERIFY(lkp_->Execute(isNew));
    QCOMPARE(lkp_->SelectedIEN, ien_["CARDIOLOGY"]);
    // The chosen entry came from the search, yet it can be looked up in the lister afterwards.
    QVERIFY(ltr_->FindRecord(ien_["CARDIOLOGY"]));
  }

  void newAndEmptyLists() {
    lkp_->SetAllowNew(true);
    script().onDialog("TfrmLookUp", [&](QDialog& d) {
      QVERIFY(ButtonOf(d, "cmdNew")->isVisible());
      ButtonOf(d, "cmdNew")->click();
    });
    bool isNew = false;
    // New counts as success: Execute returns true, isNew is set, and there is an IEN of "0" but no
    // record.
    QVERIFY(lkp_->Execute(isNew));
    QVERIFY(isNew);
    QCOMPARE(lkp_->SelectedIEN, "0");
    QVERIFY(!lkp_->SelectedRecord);

    ltr_->PartList = QStringList{"ZZZ"};  // lists nothing
    script().onDialog("TfrmLookUp", [&](QDialog& d) {
      // An empty list still opens the dialog while New is allowed, since creating an entry remains
      // possible; OK has nothing to accept.
      QCOMPARE(PickOf(d)->count(), 0);
      QVERIFY(!ButtonOf(d, "OKBtn")->isEnabled());
      QVERIFY(!ButtonOf(d, "MoreBtn")->isVisible());  // nothing more to fetch
      QVERIFY(ButtonOf(d, "cmdNew")->isVisible());
      d.reject();
    });
    QVERIFY(!lkp_->Execute(isNew));
    lkp_->SetAllowNew(false);
    QVERIFY(!lkp_->Execute(isNew));  // not shown at all
    // Three runs, but only two dialogs: with New disallowed and nothing to list, Execute returns
    // false without opening one.
    QCOMPARE(script().dialogs, (QStringList{"TfrmLookUp", "TfrmLookUp"}));
  }

  void listerErrorsKeepTheDialogClosed() {
    // The server has no such file, so the error form appears in place of the lookup dialog.
    ltr_->FileNumber = "99999";
    QString caption;
    script().onDialog("TFrmDisplayError", [&](QDialog& d) {
      caption = d.windowTitle();
      d.accept();
    });
    bool isNew = false;
    QVERIFY(!lkp_->Execute(isNew));
    QVERIFY(caption.startsWith("Error # "));
    QCOMPARE(script().dialogs, QStringList{"TFrmDisplayError"});

    // A missing lister is reported as a message and a false result; the exception doesn't reach
    // the caller.
    lkp_->SetFMLister(nullptr);
    QVERIFY(!lkp_->Execute(isNew));
    QCOMPARE(script().texts(), QStringList{"An EMissingProp occured in the Lookup Component"});
  }

  void lookUpEditPutsTheChoiceIntoTheEdit() {
    TFMEdit edit;
    // The edit's text becomes the partial value to list by, and lower case matches too.
    edit.setText("derm");
    script().onDialog("TfrmLookUp", [&](QDialog& d) {
      QCOMPARE(Items(*PickOf(d)), QStringList{"DERMATOLOGY"});
      ButtonOf(d, "OKBtn")->click();
    });
    lkp_->LookUpEdit(edit, "49");
    QCOMPARE(edit.text(), "DERMATOLOGY");
    QCOMPARE(edit.InternalValue, ien_["DERMATOLOGY"]);
    // LookUpEdit replaces the lister's options and doesn't restore them: loPackedResults from init
    // is gone. Code that uses the same lister later must set them again.
    QCOMPARE(ltr_->ListerOptions, TListerOptions(loReturnIXValues));
  }

  void comboBoxSearchesAsTheUserTypes() {
    QWidget window;
    auto* cbo = new TFMComboBoxLookUp(&window);
    cbo->setObjectName("cboService");
    cbo->SetFMLister(ltr_.get());
    auto* other = new QPushButton("Other", &window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    // Key and focus events need an active window, so the test waits for it before giving the box
    // the focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    cbo->setFocus();
    QTRY_VERIFY(cbo->hasFocus());

    // Enter with one match selects it and keeps the list closed.
    QTest::keyClicks(cbo, "DERM");
    QTest::keyClick(cbo, Qt::Key_Return);
    QCOMPARE(cbo->count(), 1);
    QCOMPARE(cbo->currentText(), "DERMATOLOGY");
    QCOMPARE(cbo->SelectedIEN(), ien_["DERMATOLOGY"]);
    QVERIFY(!cbo->view()->isVisible());

    // Several matches open the list on them.
    cbo->clearEditText();
    QTest::keyClicks(cbo, "PSYCH");
    QTest::keyClick(cbo, Qt::Key_Return);
    QCOMPARE(cbo->count(), 2);
    // The first match in list order is chosen.
    QCOMPARE(cbo->currentText(), "PSYCHIATRY");
    // The list may open only after pending events have run, so the check is retried.
    QTRY_VERIFY(cbo->view()->isVisible());
    cbo->hidePopup();

    // "?" lists the whole file by pages, with the More item at the end.
    cbo->setEditText("?");
    cbo->showPopup();
    // Ten entries plus the More item.
    QCOMPARE(cbo->count(), 11);
    QCOMPARE(cbo->itemText(10), TFMComboBoxLookUp::kMoreItem);
    QCOMPARE(ltr_->PartList, QStringList());  // put back as it was
    cbo->setCurrentIndex(10);
    // setCurrentIndex doesn't emit activated, which Qt reserves for a user's choice, so the signal
    // is sent by hand.
    emit cbo->activated(10);
    // The old More item gives way to the next ten entries and a new More item: 10 + 10 + 1 = 21.
    QCOMPARE(cbo->count(), 21);
    // The selection goes to the first entry of the new page, whereas the dialog goes to the last.
    QCOMPARE(cbo->currentText(), services_[10]);
    QCOMPARE(cbo->itemText(20), TFMComboBoxLookUp::kMoreItem);
    QTRY_VERIFY(cbo->view()->isVisible());
    cbo->hidePopup();

    // More matches than allowed: the warning, then only the held entry.
    cbo->InternalValue = ien_["NURSING"];
    cbo->FMFinderNumber = "1";
    cbo->setFocus();
    cbo->clearEditText();
    QTest::keyClicks(cbo, "CARD");
    QTest::keyClick(cbo, Qt::Key_Return);
    QCOMPARE(script().texts(), QStringList{"Too many matches found.  Please be more specific."});
    // The dialog shows the same text as Information; the combo box uses a Warning.
    QCOMPARE(script().messages.first().kind, zepa::ui::MsgKind::Warning);
    // Neither match is listed. The box falls back to the entry whose IEN is in InternalValue.
    QCOMPARE(cbo->count(), 1);
    QCOMPARE(cbo->currentText(), "NURSING");
  }

  void comboBoxLeftWithTypedText() {
    QWidget window;
    TFMFiler filer;
    auto* cbo = new TFMComboBoxLookUp(&window);
    cbo->SetFMLister(ltr_.get());
    cbo->SetFMFiler(&filer);
    // Makes leaving the control validate it, which is what commits the choice to the filer.
    cbo->FMCtrlOptions = coValOnExit;
    auto* other = new QPushButton("Other", &window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Types the text and moves the focus away without Enter, so the search must be started by
    // leaving the box. Pending events are run before the caller checks the result.
    auto leaveWith = [&](const QString& text) {
      cbo->setFocus();
      QTRY_VERIFY(cbo->hasFocus());
      cbo->clearEditText();
      QTest::keyClicks(cbo, text);
      other->setFocus();
      QCoreApplication::processEvents();
    };

    // One match is chosen and committed as the user leaves.
    leaveWith("GERI");
    QCOMPARE(cbo->currentText(), "GERIATRICS");
    QCOMPARE(cbo->InternalValue, ien_["GERIATRICS"]);
    // The filer now lists the box as changed, exactly once.
    QCOMPARE(filer.ChangedControls(), QList<TFMDataControl*>{cbo});
    QVERIFY(script().texts().isEmpty());

    // "?" with a held entry lists only that entry again.
    leaveWith("?");
    // On leaving, "?" doesn't list the whole file as it does when the list is opened.
    QCOMPARE(cbo->count(), 1);
    QCOMPARE(cbo->currentText(), "GERIATRICS");

    // No match: the held entry is listed and chosen again, nothing to report.
    leaveWith("QQQ");
    QCOMPARE(cbo->currentText(), "GERIATRICS");
    QCOMPARE(cbo->InternalValue, ien_["GERIATRICS"]);
  }

  void comboBoxWithoutLookupNeverSearches() {
    TFMComboBoxLookUp cbo;
    cbo.setEditable(false);
    cbo.SetFMLister(ltr_.get());
    cbo.addItem("KEPT");
    // A box that can't be edited takes no search text, so lookup is off even with a lister set,
    // and opening the list must leave KEPT alone.
    QVERIFY(!cbo.LookUpActive());
    cbo.showPopup();
    QCOMPARE(cbo.count(), 1);
    cbo.hidePopup();
    // The opposite case: text to search for but no lister, so opening the list adds nothing.
    TFMComboBoxLookUp unbound;
    unbound.setEditText("CARD");
    unbound.showPopup();
    QCOMPARE(unbound.count(), 0);
    unbound.hidePopup();
  }
};

QTEST_MAIN(TestLookUp)
#include "lookup_test.moc"
