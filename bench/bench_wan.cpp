// A clinic far from its server: the client's own classes against zepa-server through a relay
// that delays every byte by 25 ms each way (a 50 ms round trip), on the lists site of 300
// patients. Steps: signing on, opening a team in the team window, Next Team, picking a patient
// in the patient lookup, and a bulk Save of 200 patients (the selection job and its filing).
// Each step but the bulk Save runs in several rounds (medians). Prints per step its calls (the
// replies that came through the relay), its time and its time over calls × the round trip, and
// last `wan:` = the worst of those: near 1 when the client's own work hides under the wire.
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/delay_relay.h"
#include "bench/entry_ien.h"
#include "bench/timing.h"
#include "client/broker/broker.h"
#include "client/mainwin/blocks/patient_blocks.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/pat_lookup.h"
#include "client/patient/tabbed_list_box.h"
#include "client/session/fm_dates.h"
#include "client/session/list_calls.h"
#include "client/ui/dialogs.h"
#include "tests/client/setup/team_window.h"
#include "tests/support/qt/main_part.h"

namespace {

using zepa::bench::DelayRelay;
using zepa::bench::EntryIen;
using zepa::bench::Median;
using zepa::bench::Timed;
constexpr auto kOneWay = std::chrono::milliseconds(25);
constexpr double kRoundTrip = 2 * 0.025;
constexpr int kRounds = 3;
constexpr int kSave = 200;

struct Figure {
  std::vector<double> seconds;
  long calls = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    std::unique_ptr<DelayRelay> relay;
    zepa::test::TeamSite site({"--seed", "lists", "--seed-number", "300"},
                              [&](unsigned short server) {
                                relay = std::make_unique<DelayRelay>(server, kOneWay);
                                return relay->port();
                              });
    TRPCBroker& broker = site.main().Broker();
    broker.setTimeLimit(600);
    std::map<std::string, Figure> figures;
    std::vector<std::string> order;
    auto step = [&](const std::string& name, const std::function<void()>& f) {
      long before = relay->replies();
      double s = Timed(f);
      Figure& fig = figures[name];
      if (fig.seconds.empty()) order.push_back(name);
      fig.seconds.push_back(s);
      fig.calls = relay->replies() - before;
    };

    const zepa::test::SeededUser admin = site.fixture().server().user("ZEPA,ADMIN");
    for (int round = 0; round < kRounds; ++round) {
      TRPCBroker other;
      other.setServer("127.0.0.1");
      other.setListenerPort(relay->port());
      step("sign-on", [&] { zepa::test::SignOnToApplication(other, admin); });
      other.setConnected(false);

      QPointer<zepa::setup::TfrmTeamProfile> team;
      step("opening a team", [&] { team = site.Open("BLUE TEAM"); });
      if (!team) throw std::runtime_error("the team window did not open");
      step("Next Team", [&] {
        if (!zepa::test::Trigger(team->mnuEdit, team->NextTeam1))
          throw std::runtime_error("Next Team is disabled");
      });
      zepa::test::MainPart<QMdiArea>(site.main(), "mdiArea")->closeAllSubWindows();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

      zepa::patient::TfrmPatLookup lookup;
      site.dialogs().onDialog("TfrmPatLookup", [](QDialog& d) {
        auto& w = static_cast<zepa::patient::TfrmPatLookup&>(d);
        QTest::keyClicks(w.txtPatLookUp, "LISTPATIENT,A00001");
        QTest::keyClick(w.txtPatLookUp, Qt::Key_Return);
        w.lstPatients->setCurrentRow(0);
        QTest::keyClick(w.lstPatients, Qt::Key_Space);
      });
      step("picking a patient", [&] { zepa::ui::Exec(lookup); });
      if (lookup.PatientIEN.isEmpty()) throw std::runtime_error("no patient was picked");
    }

    // The bulk Save: 200 patients sent as a selection job, then filed to a team.
    zepa::mainwin::TPatientListBox src, dst;
    QLabel count;
    QPushButton more;
    zepa::mainwin::TPatientBlocks blocks(src, dst, count, more,
                                         zepa::session::TPatientLayout::MultipleAssignment);
    const int first = EntryIen(broker, "2", "LISTPATIENT,A00001").toInt();
    const QString target = EntryIen(broker, "404.51", "ZZ BULK SMALL TEAM");
    const QString today = zepa::session::DateToFM(QDate::currentDate());
    QStringList keys;
    for (int i = 0; i < kSave; ++i) keys << QString::number(first + i);
    QStringList answer;
    step("bulk Save of 200", [&] {
      std::optional<QString> job = blocks.SendPatientSelection("SC BLD PAT LIST", keys);
      if (!job) throw std::runtime_error("no selection job");
      answer = zepa::session::CallWithList(
          "SC FILE PAT TM ASGN",
          {{"JOB", *job}, {"TEAM", target}, {"DATE", today}, {"TYPE", "99"}, {"RESTRICT", "0"}});
    });
    if (answer.value(1).section(QLatin1Char('^'), 0, 0).toInt() != kSave)
      throw std::runtime_error("the bulk Save filed " + answer.join(" / ").toStdString());

    double worst = 0;
    std::printf("%-20s %6s %12s %12s\n", "step", "calls", "time", "over wire");
    for (const std::string& name : order) {
      const Figure& f = figures[name];
      double t = Median(f.seconds), wire = f.calls * kRoundTrip;
      double ratio = wire > 0 ? t / wire : 0;
      worst = std::max(worst, ratio);
      std::printf("%-20s %6ld %9.1f ms %12.2f\n", name.c_str(), f.calls, t * 1e3, ratio);
    }
    std::printf("wan: %.2f\n", worst);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_wan: %s\n", e.what());
    return 1;
  }
  return 0;
}
