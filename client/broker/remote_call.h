// The calls of the sign-on steps and windows: a procedure with literal parameters, and the
// enciphered form of the codes they send.
#pragma once

#include <QString>
#include <QStringList>

class TRPCBroker;

namespace zepa::broker {

// Runs `procedure` with one literal parameter per text and returns its result lines.
QStringList CallLines(TRPCBroker& broker, const QString& procedure,
                      const QStringList& literals = {});

// The text enciphered with the sign-on cipher.
QString EncipherText(const QString& text);

}  // namespace zepa::broker
