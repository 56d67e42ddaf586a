/*
 * Splits a bulk filing's answer into counts, state, run and detail lines, and passes skipped
 * patients on to the error report.
 */
#include "client/patient/bulk_outcome.h"

#include "client/datadict/iens.h"
#include "client/session/sc_error.h"

namespace zepa::patient {

QString TBulkOutcome::FiledText() const {
  return QStringLiteral("%1 of %2 filed.").arg(Filed).arg(Total);
}

TBulkOutcome ReadBulkOutcome(const QStringList& lines) {
  using datadict::Piece;
  TBulkOutcome outcome;
  const QString counts = lines.value(1);
  bool filed = false, skipped = false, total = false;
  outcome.Filed = Piece(counts, 1).toInt(&filed);
  outcome.State = Piece(counts, 2);
  outcome.Skipped = Piece(counts, 3).toInt(&skipped);
  outcome.Total = Piece(counts, 4).toInt(&total);
  outcome.Run = Piece(counts, 5);
  outcome.Counted = filed && skipped && total;
  if (!outcome.Counted) outcome.Filed = outcome.Skipped = outcome.Total = 0;
  outcome.Details = lines.mid(2);
  return outcome;
}

void ReportSkipped(const QString& procedure, const TBulkOutcome& outcome) {
  if (!outcome.Counted || outcome.Skipped == 0) return;
  TScError().Report(QStringList{QStringLiteral("0^%1^%2").arg(outcome.Skipped).arg(procedure),
                                outcome.FiledText()} +
                    outcome.Details);
}

}  // namespace zepa::patient
