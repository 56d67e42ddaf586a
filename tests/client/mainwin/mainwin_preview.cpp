// Shows the main window layer's small windows as a user sees them, for their layout:
//   mainwin_preview WINDOW   one of: enterdate, daterange, effectivedate, wait, waitlist, review,
//                            errorreport, about
// Not a test.
#include <QApplication>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/blocks/job_review.h"
#include "client/mainwin/dates/date_range.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/dates/wait.h"
#include "client/mainwin/main/about_box.h"
#include "client/patient/wait_list.h"
#include "client/reports/error_report.h"

namespace {

using zepa::mainwin::ReviewLine;
using zepa::mainwin::TeamReviewTexts;
using zepa::mainwin::TfrmAbout;
using zepa::mainwin::TfrmDateRange;
using zepa::mainwin::TFRMDISCHARGEMEMO;
using zepa::mainwin::TfrmEnterDate;
using zepa::mainwin::TfrmWait;

// Fills the memo with nine made-up review lines; the memo stays typed as its own class until the
// return, because QWidget has none of the setters called here.
std::unique_ptr<QWidget> Review() {
  auto memo = std::make_unique<TFRMDISCHARGEMEMO>();
  QStringList lines;
  // The counter goes unpadded into the date's day, so it must stay a single digit: 3 gives
  // "3^LISTPATIENT,A00003^^^^01/03/2026", while 10 would give the malformed day "010".
  for (int i = 1; i <= 9; ++i)
    lines << ReviewLine(QStringLiteral("%1^LISTPATIENT,A%2^^^^01/0%3/2026")
                            .arg(i)
                            .arg(i, 5, 10, QLatin1Char('0'))
                            .arg(i));
  memo->SetLines(lines);
  memo->ShowReviewTexts(TeamReviewTexts);
  return memo;
}

std::unique_ptr<QWidget> ErrorReport() {
  auto report = std::make_unique<TfrmErrorRpt>();
  report->ShowReport(QStringLiteral("SCRP QUERY SAVE"), QStringLiteral("2"),
                     {QStringLiteral("The query name is already in use."),
                      QStringLiteral("The report definition is missing its [Fields] section.")});
  return report;
}

// Maps each command-line name to a factory rather than to a widget: the map is built before main
// runs, when no QApplication exists yet and a QWidget can't be constructed. A new entry also needs
// its name added to the list at the top.
const std::map<std::string, std::function<std::unique_ptr<QWidget>()>> kWindows = {
    {"enterdate", [] { return std::make_unique<TfrmEnterDate>(); }},
    {"daterange", [] { return std::make_unique<TfrmDateRange>(); }},
    {"effectivedate",
     [] {
       auto range = std::make_unique<TfrmDateRange>();
       range->HideEndDate(QStringLiteral("Effective Date:"));
       return range;
     }},
    {"wait",
     [] {
       auto wait = std::make_unique<TfrmWait>();
       wait->SetWaitText(QStringLiteral("Please wait, processing your selections"));
       return wait;
     }},
    {"waitlist",
     [] {
       auto list = std::make_unique<zepa::patient::TfrmWaitList>();
       list->SetNotice(
           QStringLiteral("Currently assigned to team: 10\r       Maximum set for team: 10\r\r"
                          "This assignment will exceed the maximum\rset for this team.  "));
       return list;
     }},
    {"review", Review},
    {"errorreport", ErrorReport},
    {"about", [] { return std::make_unique<TfrmAbout>(); }},
};

}  // namespace

int main(int argc, char** argv) {
  // Must come before the lookup: it removes the options Qt itself recognises, such as -platform,
  // from argc and argv, so they don't count towards the two arguments expected below.
  QApplication app(argc, argv);
  // argv[1] is read only when argc is 2; a wrong count and an unknown name both end at the usage
  // message.
  auto it = argc == 2 ? kWindows.find(argv[1]) : kWindows.end();
  if (it == kWindows.end()) {
    std::fprintf(stderr, "usage: mainwin_preview WINDOW\n");
    return 1;
  }
  // Declared after app, so the window is destroyed first, while the QApplication still exists.
  std::unique_ptr<QWidget> window = it->second();
  window->show();
  return QApplication::exec();
}
