// How the steps of a working day grow with the size of the patient file. Builds a lists site of
// 10,000 and one of 1,000,000 patients (`bench_scale SMALL LARGE` takes other sizes), each
// cached in the build folder once made (delete bench-cache/ after a change to the seed), and
// runs each step on a copy of both, alternating between the two sites round by round:
//   a patient lookup; a "DDR LISTER" page of 200 at the end of the patient file; the list of a
//   clinic of 1,000 patients; the list of the seven patients with a primary-care position but no
//   primary-care team; the first block of 200 read after a build; one "DDR FILER" team
//   assignment; a bulk Save of 200 patients picked from that clinic; and the list of the whole
//   team (every patient of the site).
// Prints per step its median at both sizes, the server's memory for the held whole-team list,
// and last `ratio:` = the worst step's time at the large size over its time at the small size,
// over every step but the whole-team list (whose work follows the site).
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/entry_ien.h"
#include "bench/timing.h"
#include "client/broker/broker.h"
#include "client/broker/remote_call.h"
#include "client/datadict/filer.h"
#include "client/datadict/lister.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/session/fm_dates.h"
#include "client/session/list_calls.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"
#include "tests/support/server_process.h"

namespace {

namespace fs = std::filesystem;
using zepa::bench::EntryIen;
using zepa::bench::Median;
using zepa::bench::Timed;
using zepa::session::CallWithList;

constexpr int kRounds = 5;
constexpr int kWholeTeamRounds = 3;
constexpr int kClinic = 1000;  // the patients of ZZ LIST SMALL CLINIC
constexpr int kSave = 200;     // patients of one bulk Save
constexpr int kNoTeam = 7;     // list patients of a primary-care position without such a team

std::string PatientName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "LISTPATIENT,A%05d", n);
  return name;
}

long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  return 0;
}

// The cached database of a lists site of `n` patients and its seeded users' codes, made when
// missing.
struct CachedSite {
  fs::path db, codes;
};

CachedSite Cached(int n) {
  fs::path dir = fs::path(ZEPA_BENCH_CACHE_DIR);
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
  CachedSite site{dir / ("lists-" + std::to_string(n) + ".db"),
                  dir / ("lists-" + std::to_string(n) + ".codes")};
  if (fs::exists(site.db) && fs::exists(site.codes)) return site;
  std::fprintf(stderr, "bench_scale: seeding a site of %d patients (once)...\n", n);
  fs::remove(site.db);
  {
    zepa::test::ServerProcess seeding({"--db", site.db.string(), "--seed", "lists", "--seed-number",
                                       std::to_string(n), "--log", "/dev/null"},
                                      std::chrono::seconds(3600));
    std::ofstream out(site.codes.string() + ".part");
    out << seeding.StandardOutput();
  }
  fs::permissions(site.codes.string() + ".part", fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
  fs::rename(site.codes.string() + ".part", site.codes);
  return site;
}

zepa::test::SeededUser Admin(const fs::path& codes) {
  std::ifstream in(codes);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string user, name, access_label, access, verify_label, verify;
    words >> user >> name >> access_label >> access >> verify_label >> verify;
    if (user == "user" && name == "ZEPA,ADMIN") return {name, access, verify};
  }
  throw std::runtime_error("no administrator in " + codes.string());
}

// Writes a file through to the disk. A copy of the large site is most of a gigabyte, whose
// write-back would otherwise hold up the first filings' own flushes while they are timed.
void Flush(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0 || ::fsync(fd) != 0) throw std::runtime_error("cannot flush " + file.string());
  ::close(fd);
}

// One site served from a copy of its cached database, with a signed-on client.
class Site {
 public:
  explicit Site(int n) : n_(n) {
    CachedSite cached = Cached(n);
    for (const char* suffix : {"", "-wal"})
      if (fs::path from = cached.db.string() + suffix; fs::exists(from)) {
        fs::path to = dir_.path().toStdString() + "/site.db" + suffix;
        fs::copy_file(from, to);
        Flush(to);
      }
    server_ = std::make_unique<zepa::test::ServerProcess>(
        std::vector<std::string>{"--db", dir_.path().toStdString() + "/site.db", "--log",
                                 "/dev/null"},
        std::chrono::seconds(600));
    broker_.setServer("127.0.0.1");
    broker_.setListenerPort(server_->port());
    zepa::test::SignOnToApplication(broker_, Admin(cached.codes));
    broker_.setTimeLimit(600);
    today_ = zepa::session::DateToFM(QDate::currentDate());
    clinic_ = EntryIen(broker_, "44", "ZZ LIST SMALL CLINIC");
    list_team_ = EntryIen(broker_, "404.51", "ZZ LIST TEAM");
    target_ = EntryIen(broker_, "404.51", "ZZ BULK SMALL TEAM");
    single_ = EntryIen(broker_, "404.51", "ZZ BULK SINGLE TEAM");
    untouched_ = EntryIen(broker_, "404.51", "ZZ BULK LARGE TEAM");
    first_ = EntryIen(broker_, "2", QString::fromStdString(PatientName(1))).toInt();
  }

  int n() const { return n_; }
  // Runs a step with this site's broker as the shell's.
  double Run(double (Site::*step)()) {
    zepa::test::RecordingShell shell(broker_);
    return (this->*step)();
  }
  pid_t pid() const { return server_->pid(); }

  double Lookup() {
    QStringList lines;
    double s = Timed([&] { zepa::session::PatientLookup(broker_, "LISTPATIENT,A00", lines); });
    Expect(lines.size() >= 100, "the lookup found too few patients");
    return s;
  }

  double ListerLastPage() {
    TFMLister lister;
    lister.setRPCBroker(&broker_);
    lister.FileNumber = "2";
    lister.Number = "200";
    lister.FMIndex = "B";
    lister.SentFrom = {QString::fromStdString(PatientName(n_ - 200))};
    double s = Timed([&] { lister.Fetch(nullptr); });
    Expect(lister.RecordList.Count() == 200, "the lister page is not whole");
    return s;
  }

  // Builds a list; its job number and total.
  std::pair<QString, int> Build(const QString& procedure, const zepa::session::Subscripts& s) {
    QString answer = CallWithList(procedure, s).value(0);
    return {answer.section('^', 0, 0), answer.section('^', 1, 1).toInt()};
  }

  double ClinicList() {
    std::pair<QString, int> job;
    double s = Timed([&] {
      job = Build("SC BLD PAT CLN LIST", {{"CLINIC", clinic_}, {"TEAM", single_}});
    });
    Expect(job.second == kClinic, "the clinic list is not whole");
    return s;
  }

  double NoTeamList() {
    std::pair<QString, int> job;
    double s = Timed([&] {
      job = Build("SC BLD NOPC TM LIST", {{"DATE", today_}, {"TEAM", untouched_}});
    });
    Expect(job.second == kNoTeam, "the list of patients without a primary-care team is wrong");
    return s;
  }

  // The whole team's list, held until the next build.
  double WholeTeamList() {
    std::pair<QString, int> job;
    double s = Timed([&] {
      job = Build("SC BLD PAT TM LIST", {{"FROMTEAM", list_team_}, {"TEAM", untouched_}});
    });
    Expect(job.second == n_, "the team list is not whole");
    held_job_ = job.first;
    return s;
  }

  double FirstBlock() {
    QStringList lines;
    double s = Timed([&] {
      lines = zepa::session::ReadBlockLines("SCTEAM", held_job_, 1, 200, QString::number(n_));
    });
    Expect(lines.size() == 200, "the first block is not whole");
    return s;
  }

  double SingleFiling() {
    TFMFiler filer;
    filer.setRPCBroker(&broker_);
    filer.AddFDA("404.42", "+1,", ".01", QString::number(first_ + kClinic + filed_++));
    filer.AddFDA("404.42", "+1,", ".02", today_);
    filer.AddFDA("404.42", "+1,", ".03", single_);
    filer.AddFDA("404.42", "+1,", ".08", "99");
    filer.AddFDA("404.42", "+1,", ".1", "0");
    bool ok = false;
    double s = Timed([&] { ok = filer.Update() && !filer.NewIEN("+1,").isEmpty(); });
    Expect(ok, "DDR FILER refused the assignment");
    return s;
  }

  // Picks the next 200 of the clinic's patients and files them to the target team, as the
  // multiple assignment window's Save does.
  double BulkSave() {
    QStringList answer;
    double s = Timed([&] {
      QString job = zepa::broker::CallLines(broker_, "SC BLD PAT LIST", {"\"[Start]\""}).value(0);
      for (int i = 0; i < kSave; ++i) {
        QString key = job + "^" + QString::number(first_ + saved_ + i);
        if (zepa::broker::CallLines(broker_, "SC BLD PAT LIST", {key}).value(0) != "1")
          throw std::runtime_error("a patient was not selected");
      }
      answer = CallWithList(
          "SC FILE PAT TM ASGN",
          {{"JOB", job}, {"TEAM", target_}, {"DATE", today_}, {"TYPE", "99"}, {"RESTRICT", "0"}});
    });
    saved_ += kSave;
    Expect(!answer.value(0).isEmpty() && answer.value(0).section('^', 0, 0) != "0",
           "the bulk Save was refused: " + answer.join(" / ").toStdString());
    return s;
  }

 private:
  static void Expect(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
  }

  int n_;
  QTemporaryDir dir_;
  std::unique_ptr<zepa::test::ServerProcess> server_;
  TRPCBroker broker_;
  QString today_, clinic_, list_team_, target_, single_, untouched_, held_job_;
  int first_ = 0, filed_ = 0, saved_ = 0;
};

struct Step {
  const char* name;
  double (Site::*run)();
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir settings;
  qputenv("ZEPA_SETTINGS_DIR", settings.path().toUtf8());
  int small_n = argc > 2 ? std::atoi(argv[1]) : 10'000;
  int large_n = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
  try {
    Site small(small_n), large(large_n);
    Site* sites[] = {&small, &large};
    const Step steps[] = {
        {"SC PATIENT LOOKUP", &Site::Lookup},
        {"DDR LISTER, last page of 200", &Site::ListerLastPage},
        {"SC BLD PAT CLN LIST, 1,000 patients", &Site::ClinicList},
        {"SC BLD NOPC TM LIST, 7 patients", &Site::NoTeamList},
        {"DDR FILER, one assignment", &Site::SingleFiling},
        {"bulk Save of 200 from the clinic", &Site::BulkSave},
    };
    std::map<std::string, std::vector<double>> times[2];
    for (int round = 0; round < kRounds; ++round)
      for (const Step& step : steps)
        for (int i = 0; i < 2; ++i) times[i][step.name].push_back(sites[i]->Run(step.run));
    // The whole-team list, then the first block read after it.
    long held_kb[2] = {}, peak_kb[2] = {};
    for (int round = 0; round < kWholeTeamRounds; ++round)
      for (int i = 0; i < 2; ++i) {
        long before_kb = StatusKb(sites[i]->pid(), "VmRSS");
        times[i]["SC BLD PAT TM LIST, whole team"].push_back(sites[i]->Run(&Site::WholeTeamList));
        times[i]["SC GET PAT BLOCK, first 200 after a build"].push_back(
            sites[i]->Run(&Site::FirstBlock));
        if (round == 0) {  // the first list held, with nothing held before it
          held_kb[i] = StatusKb(sites[i]->pid(), "VmRSS") - before_kb;
          peak_kb[i] = StatusKb(sites[i]->pid(), "VmHWM") - before_kb;
        }
      }

    std::printf("%-44s %12d %12d\n", "step (median)", small_n, large_n);
    double worst = 0;
    for (const auto& [name, small_times] : times[0]) {
      double a = Median(small_times), b = Median(times[1][name]);
      bool whole_team = name.starts_with("SC BLD PAT TM LIST");
      if (whole_team) {
        std::printf("%-44s %9.3f ms %9.3f ms  (%.2f / %.2f us per patient)\n", name.c_str(),
                    a * 1e3, b * 1e3, a / small_n * 1e6, b / large_n * 1e6);
      } else {
        std::printf("%-44s %9.3f ms %9.3f ms  x%.2f\n", name.c_str(), a * 1e3, b * 1e3, b / a);
        worst = std::max(worst, b / a);
      }
    }
    for (int i = 0; i < 2; ++i)
      std::printf("server memory, held list of %d: %ld KB more (peak %ld KB more), %.0f B/entry\n",
                  sites[i]->n(), held_kb[i], peak_kb[i], held_kb[i] * 1024.0 / sites[i]->n());
    std::printf("ratio: %.2f\n", worst);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_scale: %s\n", e.what());
    return 1;
  }
  return 0;
}
