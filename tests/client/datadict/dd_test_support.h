// What the component tests share: a broker that is never connected (settings in a temporary
// folder), the list entries a component wrote, and readable QString output.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "client/broker/broker.h"

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace zepa::test {

using Entries = std::vector<std::pair<QString, QString>>;

// The subscripts and values of a list parameter, in the order they were written.
inline Entries ListEntries(TRPCBroker& broker, int index) {
  Entries out;
  const TMult& mult = broker.Param()[index].Mult();
  for (int i = 0; i < mult.Count(); ++i) out.emplace_back(mult.SubscriptAt(i), mult.ValueAt(i));
  return out;
}

inline QString Q(const char* s) {
  return QString::fromUtf8(s);
}

// Lines written as one text with "|" between them.
inline QStringList Lines(const char* text) {
  return QString::fromUtf8(text).split(QLatin1Char('|'));
}

class BrokerTest : public ::testing::Test {
 protected:
  BrokerTest() {
    qputenv("ZEPA_SETTINGS_DIR", settings_.path().toLocal8Bit());
    broker = std::make_unique<TRPCBroker>();
  }
  QTemporaryDir settings_;
  std::unique_ptr<TRPCBroker> broker;
};

}  // namespace zepa::test

inline void PrintTo(const std::pair<QString, QString>& e, std::ostream* os) {
  *os << e.first.toStdString() << '=' << e.second.toStdString();
}
