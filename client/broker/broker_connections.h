// BrokerConnections: the process-wide sorted list of connected brokers, one entry per broker,
// each the text Server + ":" + ListenerPort with the broker attached. Brokers whose entries have
// the same text (letter case ignored) share one connection; it is closed only when the last of
// them leaves.
#pragma once

#include <QString>
#include <QStringList>

class TRPCBroker;

namespace zepa::broker::connections {

void Add(const QString& text, TRPCBroker* broker);
// Removes the broker's entry; true when another entry with the same text remains.
bool Remove(TRPCBroker* broker);
// The entry texts in list order.
QStringList Entries();

}  // namespace zepa::broker::connections
