#include "client/patient/reassign_answer.h"

#include "client/datadict/iens.h"

namespace zepa::patient {
namespace {

// The server's reason, on a line of its own after the text, when it gave one.
QString WithReason(const QString& text, const QStringList& lines) {
  const QString reason = lines.value(2);
  return reason.isEmpty() ? text : text + QLatin1Char('\r') + reason;
}

}  // namespace

ReassignmentAnswer ReadReassignmentAnswer(const QStringList& lines) {
  using datadict::Piece;
  const QString unable = QStringLiteral("Unable to file reassignment");
  if (lines.isEmpty() || lines.value(0).isEmpty()) return {ReassignmentAnswer::Failed, {}, unable};
  // A single line carries no count: it can only be the server's own words.
  if (lines.size() < 2) return {ReassignmentAnswer::Failed, {}, lines.value(0)};
  const QString processed = Piece(lines.value(1), 1);
  if (Piece(lines.value(1), 2) == QLatin1String("BKG") &&
      (processed.isEmpty() || processed == QLatin1String("0")))
    return {ReassignmentAnswer::NotQueued, QStringLiteral("0"),
            WithReason(QStringLiteral("Filer NOT queued on server!"), lines)};
  bool number = false;
  processed.toInt(&number);
  if (Piece(lines.value(0), 1) == QLatin1String("0") || !number)
    return {ReassignmentAnswer::Failed, {}, WithReason(unable, lines)};
  return {ReassignmentAnswer::Filed, processed, {}};
}

}  // namespace zepa::patient
