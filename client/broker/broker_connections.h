// BrokerConnections: the process-wide sorted list of connected brokers, one entry per broker,
// each the text Server + ":" + ListenerPort with the broker (and its socket) attached. Brokers
// whose entries have the same text (letter case ignored) and the same socket share one
// connection; it is closed only when the last of them leaves. Brokers that each opened their
// own connection to the same server are not sharing, whatever their texts.
#pragma once

#include <QString>
#include <QStringList>

class TRPCBroker;

namespace zepa::broker::connections {

void Add(const QString& text, TRPCBroker* broker, int socket);
// Removes the broker's entry; true when another user of its connection remains.
bool Remove(TRPCBroker* broker);
// The entry texts in list order.
QStringList Entries();

}  // namespace zepa::broker::connections
