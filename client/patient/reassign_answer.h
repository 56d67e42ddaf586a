// The answer of the reassignment filing calls: line 0 "1" and line 1 the processed count, with
// "^BKG" when the server queued the filing on its worker; a refusal has "0" in line 0's first
// piece, "0^BKG" (not queued) in line 1 and its reason in line 2.
#pragma once

#include <QString>
#include <QStringList>

namespace zepa::patient {

struct ReassignmentAnswer {
  enum Outcome {
    Filed,      // filed or queued: `processed` is the count
    NotQueued,  // the server did not queue the filing: the picks go back to the source list
    Failed,     // nothing filed: the picks stay where they are
  };
  Outcome outcome = Failed;
  QString processed;
  QString message;  // what to tell the user when not filed
};

// An empty answer, a single line, or a count that is not a number is a failure: nothing tells
// that anything was filed.
ReassignmentAnswer ReadReassignmentAnswer(const QStringList& lines);

}  // namespace zepa::patient
