/*
 * Builds a single list parameter from subscript pairs, runs one procedure on the shell's broker
 * and hands back its lines; the block read is such a call with five fixed subscripts.
 */
#include "client/session/list_calls.h"

#include "client/broker/broker.h"
#include "client/session/convert_error.h"
#include "client/session/sc_params.h"
#include "client/session/shell.h"

namespace zepa::session {

int ToInteger(const QString& text) {
  bool ok = false;
  // toInt reports failure for an empty text and for a number too large for int, so both raise
  // instead of passing on as 0.
  const int value = text.toInt(&ok);
  if (!ok) throw EConvertError(("'" + text + "' is not a valid integer value").toStdString());
  return value;
}

QStringList CallWithList(const QString& procedure, const Subscripts& subscripts) {
  TRPCBroker& broker = Broker();
  // Cleared first because the list takes over parameter 0, and parameters of an earlier call could
  // otherwise remain behind it.
  broker.Param().Clear();
  ScList list(broker);
  for (const auto& [name, value] : subscripts) list.Set(name, value);
  broker.setRemoteProcedure(procedure);
  QStringList lines;
  broker.CallToList(lines);
  return lines;
}

QStringList ReadBlockLines(const QString& jobKind, const QString& jobNumber, int blockStart,
                           int blockEnd, const QString& last) {
  return CallWithList(QStringLiteral("SC GET PAT BLOCK"),
                      {{QStringLiteral("JOBID"), jobKind},
                       {QStringLiteral("JOB"), jobNumber},
                       {QStringLiteral("BSTART"), QString::number(blockStart)},
                       {QStringLiteral("BEND"), QString::number(blockEnd)},
                       {QStringLiteral("BLAST"), last}});
}

}  // namespace zepa::session
