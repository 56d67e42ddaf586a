/*
 * Keeps one process-wide list that tells whether a socket still has users. Add places an entry at
 * its sorted position, and Remove takes a broker's entry out and looks for another with the same
 * text and socket.
 */
#include "client/broker/broker_connections.h"

#include <algorithm>
#include <vector>

namespace zepa::broker::connections {
namespace {

struct Entry {
  QString text;
  TRPCBroker* broker;
  int socket;
};

std::vector<Entry>& List() {
  static std::vector<Entry> list;
  return list;
}

bool Before(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace

void Add(const QString& text, TRPCBroker* broker, int socket) {
  auto& list = List();
  auto at = std::upper_bound(list.begin(), list.end(), text,
                             [](const QString& t, const Entry& e) { return Before(t, e.text); });
  list.insert(at, {text, broker, socket});
}

bool Remove(TRPCBroker* broker) {
  auto& list = List();
  auto at =
      std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.broker == broker; });
  if (at == list.end()) return false;
  // Copied before the erase, which invalidates the iterator. With srv:9200 on sockets 5 and 7,
  // removing the broker on 5 returns false, since the entry on 7 is another connection.
  Entry gone = *at;
  list.erase(at);
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) {
    return e.socket == gone.socket && QString::compare(e.text, gone.text, Qt::CaseInsensitive) == 0;
  });
}

QStringList Entries() {
  QStringList out;
  for (const Entry& e : List()) out << e.text;
  return out;
}

}  // namespace zepa::broker::connections
