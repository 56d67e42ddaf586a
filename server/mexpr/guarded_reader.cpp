/*
 * Stands between a text and the real globals: each call first asks whether the node may be read,
 * then passes the read on and charges the budget for it.
 */
#include "server/mexpr/guarded_reader.h"

#include "server/mexpr/errors.h"

namespace zepa::mexpr {

void GuardedReader::Check(const store::GlobalRef& ref) const {
  if (!readable_(ref))
    throw EvalError("Cannot read " + store::FormatGlobalRef(ref) +
                    ": it lies outside the files of this server");
}

std::optional<std::string> GuardedReader::Get(const store::GlobalRef& ref) {
  Check(ref);
  std::optional<std::string> value = globals_.Get(ref);
  // The size is known only after the read, so a value that overruns the budget is fetched but
  // never returned. A missing node costs no bytes, yet its charge still checks the time.
  budget_.ChargeRead(value ? value->size() : 0);
  return value;
}

int GuardedReader::Data(const store::GlobalRef& ref) {
  Check(ref);
  budget_.ChargeRead(0);
  return globals_.Data(ref);
}

std::string GuardedReader::Order(const store::GlobalRef& ref, int direction) {
  Check(ref);
  std::string next = globals_.Order(ref, direction);
  budget_.ChargeRead(next.size());
  return next;
}

}  // namespace zepa::mexpr
