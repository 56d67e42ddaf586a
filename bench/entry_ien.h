// The benchmarks find the entries they work on by name.
#pragma once

#include <QString>

#include <stdexcept>

#include "client/broker/broker.h"
#include "client/datadict/finder.h"

namespace zepa::bench {

// The entry of `file` named exactly `name`; throws when there is none.
inline QString EntryIen(TRPCBroker& broker, const QString& file, const QString& name) {
  TFMFindOne find;
  find.setRPCBroker(&broker);
  find.FileNumber = file;
  find.Value = name;
  find.FinderFlags = fnfOnlyExact;
  const QString ien = find.FindIEN();
  if (ien.isEmpty() || ien == "0") throw std::runtime_error("no entry " + name.toStdString());
  return ien;
}

}  // namespace zepa::bench
