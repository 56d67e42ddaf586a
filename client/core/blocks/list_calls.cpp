/*
 * Sends a broker call whose one parameter is a list of named subscripts, and returns the reply as
 * lines. ReadBlockLines only fills in the subscripts of its procedure and leaves the sending to
 * CallWithList; LinePiece and ToInteger take text apart and convert it.
 */
#include "client/core/blocks/list_calls.h"

#include "client/broker/broker.h"
#include "client/core/shell/convert_error.h"
#include "client/core/shell/shell.h"
#include "common/piece.h"

namespace zepa::core {

QString LinePiece(const QString& line, int n) {
  return QString::fromStdString(zepa::Piece(line.toStdString(), "^", n));
}

// Empty text, trailing letters and numbers beyond the range of int all raise, so a returned 0 was
// really in the text.
int ToInteger(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok) throw EConvertError(("'" + text + "' is not a valid integer value").toStdString());
  return value;
}

QStringList CallWithList(const QString& procedure, const Subscripts& subscripts) {
  TRPCBroker& broker = Broker();
  // Clearing comes first, or parameters set for an earlier call would go out with this one.
  broker.Param().Clear();
  TParamRecord& list = broker.Param()[0];
  list.setKind(TParamType::list);
  list.setValue(QStringLiteral(".SC"));
  // Callers pass names bare; JOBID is sent as "JOBID", quotes included.
  for (const auto& [name, value] : subscripts)
    list.Mult().setItem(QLatin1Char('"') + name + QLatin1Char('"'), value);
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

}  // namespace zepa::core
