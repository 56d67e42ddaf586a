// The auto-links window against zepa-server, opened from the team window's AutoLinks button on
// the fixture's RED TEAM, which is linked to the ward ACUTE CARE [1], the practitioner
// GREEN,ALICE [5] and RED CLINIC [1]; the other wards are ANNEX [2] and BAY WARD [3].
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "client/broker/broker.h"
#include "client/datadict/ddr_params.h"
#include "client/datadict/filer.h"
#include "client/mainwin/main/main_window.h"
#include "client/setup/autolink_detail.h"
#include "client/setup/autolink_window.h"
#include "tests/client/setup/team_window.h"
#include "tests/support/qt/main_part.h"

using namespace zepa;
using setup::TfrmAutolinks;
using test::Child;
using ui::Button;

namespace {

QStringList Texts(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
  return out;
}

void Select(QListWidget& list, const QStringList& names) {
  list.clearSelection();
  for (int i = 0; i < list.count(); ++i)
    if (names.contains(list.item(i)->text())) list.item(i)->setSelected(true);
}

// Runs a procedure on `broker` with literals, and a list numbered from 1 when given.
QStringList Call(TRPCBroker& broker, const QString& procedure, const QStringList& literals,
                 const QStringList& list = {}) {
  broker.Param().Clear();
  for (int i = 0; i < literals.size(); ++i) {
    broker.Param()[i].setKind(TParamType::literal);
    broker.Param()[i].setValue(literals[i]);
  }
  if (!list.isEmpty()) {
    TParamRecord& p = broker.Param()[int(literals.size())];
    p.setValue(".X");
    datadict::ListParam values(p);
    for (int i = 0; i < list.size(); ++i) values.SetBare(QString::number(i + 1), list[i]);
  }
  broker.setRemoteProcedure(procedure);
  broker.Call();
  return broker.Results();
}

}  // namespace

class AutolinkTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::TeamSite> site_;

  test::ScriptedDialogs& dialogs() { return site_->dialogs(); }

  // The team window on `team` (or the one open), then its auto-links window.
  TfrmAutolinks* Open(const QString& team = "RED TEAM") {
    setup::TfrmTeamProfile* w = site_->main().FindChildWindow<setup::TfrmTeamProfile>();
    if (!w) w = site_->Open(team);
    if (!w) return nullptr;
    QPushButton* button = test::ButtonOf(*w, "cmdAutoLinks");
    if (!button->isEnabled()) return nullptr;
    button->click();
    return site_->main().FindChildWindow<TfrmAutolinks>();
  }
  QStringList ServerLinks(const QString& team = "1") {
    return Call(site_->other(), "SCTM AUTOLINK GETRECORD", {team});
  }

 private slots:
  void init() { site_ = std::make_unique<test::TeamSite>(); }
  void cleanup() {
    const QString problems = site_->fixture().problems();
    site_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // It opens on the wards beginning with "A"; the linked ones are never candidates; the
  // colours tell which types have links.
  void opensOnTheWardsOfTheSearchA() {
    TfrmAutolinks* w = Open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("AutoLink Specification (Team: RED TEAM)"));
    QCOMPARE(Child<QLineEdit>(*w, "txtSearch")->text(), QString("A"));
    QVERIFY(Child<QRadioButton>(*w, "radWard")->isChecked());
    QCOMPARE(Texts(*w->SrcList), QStringList{"ANNEX"});
    QCOMPARE(Texts(*w->DstList), QStringList{"ACUTE CARE"});
    QCOMPARE(w->grpSrc->title(), QString("WARD Choices"));
    QCOMPARE(w->grpDst->title(), QString("WARD AutoLinks"));
    QCOMPARE(w->lblStatus->text(), QString(" AutoLinks Loaded!"));
    const QList<QColor> colours = {TfrmAutolinks::kSomeColour, TfrmAutolinks::kNoneColour,
                                   TfrmAutolinks::kSomeColour, TfrmAutolinks::kNoneColour,
                                   TfrmAutolinks::kSomeColour};
    for (int i = 0; i < TfrmAutolinks::kTypeCount; ++i) QCOMPARE(w->TypeColour(i), colours[i]);
    QVERIFY(!w->cmdSave->isEnabled());

    // Esc searches, as "&Find" does; typing makes "&Find" the default button again.
    QTest::keyClicks(w->txtSearch, "B", Qt::NoModifier);
    QVERIFY(w->cmdFind->isDefault());
    w->txtSearch->setText("B");
    QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(Texts(*w->SrcList), QStringList{"BAY WARD"});
    QVERIFY(w->cmdClose->isDefault() && !w->cmdFind->isDefault());

    // Show All lists every ward but the linked one; clinics are only those of type "C".
    w->chkAll->setChecked(true);
    QVERIFY(!w->txtSearch->isVisible());
    QCOMPARE(Texts(*w->SrcList), (QStringList{"ANNEX", "BAY WARD"}));
    Child<QRadioButton>(*w, "radClinic")->click();
    QCOMPARE(Texts(*w->SrcList), (QStringList{"BLUE CLINIC", "MENTAL HEALTH CLINIC"}));
    QCOMPARE(Texts(*w->DstList), QStringList{"RED CLINIC"});
  }

  // More pages on: each further page adds the rest once, and More goes off after the last.
  void morePagesThroughTheChoices() {
    TFMFiler filer;
    filer.setRPCBroker(&site_->other());
    for (int i = 1; i <= 25; ++i)
      filer.AddFDA("42", "+" + QString::number(i) + ",", ".01",
                   QString("AA WARD %1").arg(i, 2, 10, QChar('0')));
    QVERIFY(filer.Update());
    TfrmAutolinks* w = Open();
    QVERIFY(w);
    QCOMPARE(w->SrcList->count(), 20);  // one page
    QCOMPARE(w->SrcList->item(19)->text(), QString("AA WARD 20"));
    QVERIFY(w->cmdMore->isEnabled());
    w->cmdMore->click();
    QStringList rest;
    for (int i = 21; i <= 25; ++i) rest << QString("AA WARD %1").arg(i);
    rest << "ANNEX";
    QCOMPARE(Texts(*w->SrcList).mid(20), rest);
    QCOMPARE(w->SrcList->count(), 26);
    QVERIFY(!w->cmdMore->isEnabled());
  }

  // Including and excluding the same ward leaves the links as they were, but the type stays
  // marked until the save; the save sends every link of every type, and a new opening shows
  // them.
  void includeExcludeThenSaveTheWholeSet() {
    TfrmAutolinks* w = Open();
    QVERIFY(w);
    const QList<setup::TScAutoLink> before = w->Team.Links;
    Select(*w->SrcList, {"ANNEX"});
    w->cmdInclude->click();
    QCOMPARE(Texts(*w->DstList), (QStringList{"ACUTE CARE", "ANNEX"}));
    QVERIFY(w->cmdSave->isEnabled());
    Select(*w->DstList, {"ANNEX"});
    w->cmdExclude->click();
    QCOMPARE(w->Team.Links.size(), before.size());
    for (int i = 0; i < before.size(); ++i) QVERIFY(w->Team.Links[i].SameEntry(before[i]));
    QCOMPARE(w->TypeColour(0), TfrmAutolinks::kModifiedColour);

    // Every ward in, then every specialty (each move adds from the last item up).
    w->cmdIncludeAll->click();
    Child<QRadioButton>(*w, "radSpecialty")->click();
    QCOMPARE(Texts(*w->SrcList), (QStringList{"ACUTE MEDICINE"}));
    w->chkAll->setChecked(true);
    w->cmdIncludeAll->click();
    QCOMPARE(Texts(*w->DstList), (QStringList{"ACUTE MEDICINE", "CARDIOLOGY"}));
    QVERIFY(w->SaveClick());
    QCOMPARE(w->lblStatus->text(), QString(" Update successful!"));
    QVERIFY(!w->cmdSave->isEnabled());
    QCOMPARE(w->TypeColour(1), TfrmAutolinks::kSomeColour);
    QCOMPARE(ServerLinks(),
             (QStringList{"RED TEAM", "ACUTE CARE^WARD^1", "GREEN,ALICE^PRACTITIONER^5",
                          "RED CLINIC^CLINIC^1", "ANNEX^WARD^2", "CARDIOLOGY^SPECIALTY^2",
                          "ACUTE MEDICINE^SPECIALTY^1"}));

    w->cmdClose->click();
    QVERIFY(dialogs().messages.isEmpty());  // nothing unsaved: no question
    QTRY_VERIFY(!site_->main().FindChildWindow<TfrmAutolinks>());
    w = Open();
    QVERIFY(w);
    QCOMPARE(Texts(*w->DstList), (QStringList{"ACUTE CARE", "ANNEX"}));
    QVERIFY(w->SrcList->count() == 0);
    w->cmdExcludeAll->click();
    QCOMPARE(Texts(*w->SrcList), (QStringList{"ACUTE CARE", "ANNEX"}));
    // Cancel reads the saved set again.
    w->CancelClick();
    QCOMPARE(Texts(*w->DstList), (QStringList{"ACUTE CARE", "ANNEX"}));
    QCOMPARE(w->TypeColour(0), TfrmAutolinks::kSomeColour);
    QCOMPARE(w->lblStatus->text(), QString(" Reset Complete!"));
  }

  // Two practitioners of one name: the one not linked is still a candidate, and both can be
  // linked.
  void namesakesAreToldApartByEntryNumber() {
    const QStringList filed =
        Call(site_->other(), "DDR FILER", {"ADD"}, {"200^.01^+1,^GREEN,ALICE"});
    QCOMPARE(filed.value(0), QString("[Data]"));
    const QString twin = filed.value(1).section('^', 1);
    TfrmAutolinks* w = Open();
    QVERIFY(w);
    Child<QRadioButton>(*w, "radPractitioner")->click();
    w->txtSearch->setText("GREEN");
    w->cmdFind->click();
    QCOMPARE(Texts(*w->SrcList), QStringList{"GREEN,ALICE"});
    QCOMPARE(setup::LinkOf(*w->SrcList->item(0)).Id, twin);
    w->cmdIncludeAll->click();
    QCOMPARE(Texts(*w->DstList), (QStringList{"GREEN,ALICE", "GREEN,ALICE"}));
    QVERIFY(w->SaveClick());
    QVERIFY(ServerLinks().contains("GREEN,ALICE^PRACTITIONER^" + twin));
    QVERIFY(ServerLinks().contains("GREEN,ALICE^PRACTITIONER^5"));
  }

  // A refused save says so and can be tried again or undone; closing with "Yes" keeps the
  // window while the changes are not saved.
  void aRefusedSaveIsReportedAndKeepsTheChanges() {
    TfrmAutolinks* w = Open();
    QVERIFY(w);
    Select(*w->SrcList, {"ANNEX"});
    w->IncludeSelected();
    // Another user removes the ward before the save.
    QVERIFY(site_->OtherFiles("42", "2,", ".01", "@"));
    dialogs().answer(Button::Yes);
    dialogs().answer(Button::Ok);
    QVERIFY(!test::MainPart<QMdiArea>(site_->main(), "mdiArea")
                 ->findChild<QWidget*>("TfrmAutolinks")
                 ->close());
    QCOMPARE(dialogs().texts(),
             (QStringList{"Save changes you have made to autolinks?", "Update failed"}));
    QVERIFY(w->cmdSave->isEnabled() && w->cmdCancel->isEnabled());
    QCOMPARE(w->TypeColour(0), TfrmAutolinks::kModifiedColour);
    QCOMPARE(ServerLinks().size(), 4);
    w->cmdCancel->click();
    QCOMPARE(Texts(*w->DstList), QStringList{"ACUTE CARE"});
    QCOMPARE(w->TypeColour(0), TfrmAutolinks::kSomeColour);
  }

  // Details list the teams the entry is linked to; an entry linked to none shows nothing.
  void detailsListTheLinkedTeams() {
    TfrmAutolinks* w = Open();
    QVERIFY(w);
    QStringList shown;
    dialogs().onDialog("TfrmAutoDetail", [&shown](QDialog& d) {
      auto& detail = static_cast<setup::TfrmAutoDetail&>(d);
      shown << detail.lblNameText->text() << detail.lblIDText->text() << detail.lblTypeText->text();
      for (int i = 0; i < detail.lstAutoLinks->count(); ++i)
        shown << detail.lstAutoLinks->item(i)->text();
      d.reject();
    });
    w->DstList->setCurrentRow(0);
    w->DetailsClick(w->DstList);
    QCOMPARE(shown, (QStringList{"ACUTE CARE", "1", "WARD", "RED TEAM"}));
    w->SrcList->setCurrentRow(0);
    w->DetailsClick(w->SrcList);
    QCOMPARE(site_->dialogs().dialogs.count("TfrmAutoDetail"), 1);
  }

  // The window goes with the team window that opened it; a team that cannot be read opens none.
  void goesWithItsTeamWindow() {
    TfrmAutolinks* w = Open();
    QVERIFY(w);
    QPointer<TfrmAutolinks> alive(w);
    site_->main().FindChildWindow<setup::TfrmTeamProfile>()->close();
    QTRY_VERIFY(!alive);
    QVERIFY(Call(site_->other(), "SCTM AUTOLINK GETRECORD", {"99"}).isEmpty());
  }
};

QTEST_MAIN(AutolinkTest)
#include "autolink_test.moc"
