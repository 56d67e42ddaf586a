#include "client/broker/broker_connections.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zepa::broker::connections {
namespace {

using Entry = std::pair<QString, TRPCBroker*>;

std::vector<Entry>& List() {
  static std::vector<Entry> list;
  return list;
}

bool Before(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace

void Add(const QString& text, TRPCBroker* broker) {
  auto& list = List();
  auto at = std::upper_bound(list.begin(), list.end(), text,
                             [](const QString& t, const Entry& e) { return Before(t, e.first); });
  list.insert(at, {text, broker});
}

bool Remove(TRPCBroker* broker) {
  auto& list = List();
  auto at =
      std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.second == broker; });
  if (at == list.end()) return false;
  QString text = at->first;
  list.erase(at);
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) {
    return QString::compare(e.first, text, Qt::CaseInsensitive) == 0;
  });
}

QStringList Entries() {
  QStringList out;
  for (const Entry& e : List()) out << e.first;
  return out;
}

}  // namespace zepa::broker::connections
