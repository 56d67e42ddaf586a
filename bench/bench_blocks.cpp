// The cost of reading a block of a large server-built patient list: the 10,000 patients of the
// list team are built once per pass with "SC BLD PAT TM LIST" and read in blocks of 200 through
// ReadPatientBlock into a patient list box, emptied between blocks as "&Next Block" does. Each
// pass reads the first block and the last block in turn several times and walks every block in
// between once. The figures are medians over the passes; the last line is the median of the
// passes' ratios (last block over first), which stays near 1 when a block read does not depend
// on where the block lies in the list.
#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/entry_ien.h"
#include "bench/timing.h"
#include "client/broker/broker.h"
#include "client/datadict/finder.h"
#include "client/mainwin/blocks/patient_blocks.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/session/fm_dates.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"
#include "tests/support/server_process.h"

namespace {

using zepa::bench::EntryIen;
using zepa::bench::Median;
using zepa::bench::Timed;
using zepa::session::PatientBlockSize;
constexpr int kPatients = 10000;
constexpr int kPasses = 7;
constexpr int kRepeats = 5;  // first and last block reads per pass

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir settings;
  qputenv("ZEPA_SETTINGS_DIR", settings.path().toUtf8());
  try {
    zepa::test::ServerProcess server(
        {"--seed", "lists", "--seed-number", std::to_string(kPatients), "--log", "/dev/null"},
        std::chrono::seconds(600));
    TRPCBroker broker;
    broker.setServer("127.0.0.1");
    broker.setListenerPort(server.port());
    zepa::test::SignOnToApplication(broker, server.user("ZEPA,ADMIN"));
    zepa::test::RecordingShell shell(broker);
    const QString today = zepa::session::DateToFM(QDate::currentDate());
    const zepa::session::Subscripts build{{"FROMTEAM", EntryIen(broker, "404.51", "ZZ LIST TEAM")},
                                          {"TEAM", EntryIen(broker, "404.51", "RED TEAM")},
                                          {"BEGIN", today},
                                          {"END", today}};
    zepa::mainwin::TPatientListBox src, dst;
    QLabel count;
    QPushButton more;
    zepa::mainwin::TPatientBlocks blocks(src, dst, count, more,
                                         zepa::session::TPatientLayout::MultipleAssignment);
    const QString kind = "SCTEAM";
    const int lastStart = (kPatients - 1) / PatientBlockSize * PatientBlockSize + 1;
    auto read = [&](int start) {
      src.clear();
      blocks.ReadPatientBlock(kind, start, start + PatientBlockSize - 1);
      if (src.count() != std::min(PatientBlockSize, kPatients - start + 1))
        throw std::runtime_error("a block came back short");
    };
    std::vector<double> builds, firsts, lasts, walks, ratios;
    for (int pass = 0; pass < kPasses; ++pass) {
      builds.push_back(Timed(
          [&] { blocks.BuildPatientList("SC BLD PAT TM LIST", build, kind, "no patients"); }));
      if (blocks.Job().Total != kPatients) throw std::runtime_error("the list is not whole");
      std::vector<double> first, last;
      for (int r = 0; r < kRepeats; ++r) {
        first.push_back(Timed([&] { read(1); }));
        last.push_back(Timed([&] { read(lastStart); }));
      }
      read(1);
      int seen = src.count();
      walks.push_back(Timed([&] {
        while (blocks.Job().BlockEnd < kPatients) {
          blocks.NextPatientBlock(kind);
          seen += src.count();
        }
      }));
      if (seen != kPatients) throw std::runtime_error("the blocks did not cover the list");
      firsts.push_back(Median(first));
      lasts.push_back(Median(last));
      ratios.push_back(lasts.back() / firsts.back());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto line = [](const std::string& what, double ms) {
      std::printf("%-34s %8.2f ms\n", what.c_str(), ms);
    };
    line("build of " + std::to_string(kPatients) + " patients:", Median(builds) * 1e3);
    line("first block (1-200):", Median(firsts) * 1e3);
    line("last block (" + std::to_string(lastStart) + "-" +
             std::to_string(lastStart + PatientBlockSize - 1) + "):",
         Median(lasts) * 1e3);
    line("all " + std::to_string(kPatients / PatientBlockSize - 1) + " blocks after the first:",
         Median(walks) * 1e3);
    std::printf("%-34s %8ld KB\n", "peak client memory:", usage.ru_maxrss);
    std::printf("ratio: %.2f\n", Median(ratios));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_blocks: %s\n", e.what());
    return 1;
  }
  return 0;
}
