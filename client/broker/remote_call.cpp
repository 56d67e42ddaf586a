/*
 * Empties the broker's Param before filling it, so nothing from an earlier call is sent along.
 * EncipherText works on wire bytes and turns the result back into text, so that it can be passed
 * as a literal.
 */
#include "client/broker/remote_call.h"

#include "client/broker/broker.h"
#include "client/broker/wire_text.h"
#include "common/cipher.h"

namespace zepa::broker {

QStringList CallLines(TRPCBroker& broker, const QString& procedure, const QStringList& literals) {
  broker.Param().Clear();
  for (int i = 0; i < literals.size(); ++i) {
    broker.Param()[i].setKind(TParamType::literal);
    broker.Param()[i].setValue(literals[i]);
  }
  broker.setRemoteProcedure(procedure);
  QStringList lines;
  broker.CallToList(lines);
  return lines;
}

QString EncipherText(const QString& text) {
  return FromWire(zepa::Encipher(ToWire(text, QStringLiteral("sign-on text"))));
}

}  // namespace zepa::broker
