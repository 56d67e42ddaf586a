// What a bulk filing's answer tells of its patients. Line 1 is filed ^ state ^ skipped ^ of how
// many [^ run]: state is empty for a filing made during the call, "BKG" for a run queued on the
// server's worker, "QUEUED" or "DONE" for a run looked up later. The lines after it name the
// skipped patients, or give the reason of a refusal.
#pragma once

#include <QString>
#include <QStringList>

namespace zepa::patient {

struct TBulkOutcome {
  bool Counted = false;  // line 1 carries the counts
  int Filed = 0;
  int Skipped = 0;
  int Total = 0;
  QString State;
  QString Run;
  QStringList Details;  // the lines after line 1

  // "N of M filed."
  QString FiledText() const;
};

TBulkOutcome ReadBulkOutcome(const QStringList& lines);

// When patients were skipped, shows the error report: the procedure and the number skipped in
// its header, "N of M filed." and one line per skipped patient with the reason.
void ReportSkipped(const QString& procedure, const TBulkOutcome& outcome);

}  // namespace zepa::patient
