// The cost of ">" with a scattered selection: a bulk window's source list of 2,500, 5,000 and
// 10,000 patients, every other one marked, moved to the destination list. Each size runs in
// interleaved rounds; prints the median time per size and last `linear:` = the time for 10,000
// over four times the time for 2,500 (1 when the move is linear in the list).
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/timing.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/patient/bulk_lists.h"

namespace {

using zepa::bench::Median;
using zepa::bench::Timed;
using zepa::mainwin::TPatientListBox;
constexpr int kSizes[] = {2500, 5000, 10000};
constexpr int kRounds = 7;

// Moves every other one of `patients` source entries with ">"; the seconds it took.
double MoveScattered(int patients) {
  QWidget window;
  auto* source = new TPatientListBox(&window);
  auto* destination = new TPatientListBox(&window);
  source->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QPushButton include, includeAll, exclude, excludeAll;
  zepa::patient::TBulkLists lists(*source, *destination, include, includeAll, exclude, excludeAll,
                                  zepa::patient::kAssignmentPrint);
  for (int i = 1; i <= patients; ++i)
    source->AddPatient(std::make_unique<zepa::session::TPatientID>(
        QStringLiteral("%1^LISTPATIENT,A%1").arg(i),
        zepa::session::TPatientLayout::MultipleAssignment));
  window.show();
  {
    QItemSelection marks;  // its ranges hold persistent indexes: gone before the move
    for (int row = 0; row < patients; row += 2) {
      QModelIndex index = source->model()->index(row, 0);
      marks.select(index, index);
    }
    source->selectionModel()->select(marks, QItemSelectionModel::Select);
  }
  QApplication::processEvents();
  double seconds = Timed([&] {
    lists.IncludeMarked();
    QApplication::processEvents();
  });
  if (destination->count() != (patients + 1) / 2) throw std::runtime_error("not all moved");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    std::map<int, std::vector<double>> times;
    for (int round = 0; round < kRounds; ++round)
      for (int size : kSizes) times[size].push_back(MoveScattered(size));
    for (int size : kSizes)
      std::printf("%6d entries, every other one marked: %8.2f ms\n", size,
                  Median(times[size]) * 1e3);
    std::printf("linear: %.2f\n", Median(times[10000]) / (4 * Median(times[2500])));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_moves: %s\n", e.what());
    return 1;
  }
  return 0;
}
