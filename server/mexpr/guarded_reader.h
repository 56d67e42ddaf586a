// The globals as a text sent by a client may read them: only the nodes `readable` allows, and
// every read charged to the evaluation's budget. A node outside is refused, not read, whatever
// path the text takes to name it.
#pragma once

#include <functional>

#include "server/mexpr/functions.h"
#include "server/store/global_reader.h"

namespace zepa::mexpr {

using Readable = std::function<bool(const store::GlobalRef&)>;

class GuardedReader final : public store::GlobalReader {
 public:
  // Both must outlive the reader.
  GuardedReader(store::GlobalReader& globals, Budget& budget, const Readable& readable)
      : globals_(globals), budget_(budget), readable_(readable) {}

  std::optional<std::string> Get(const store::GlobalRef& ref) override;
  int Data(const store::GlobalRef& ref) override;
  std::string Order(const store::GlobalRef& ref, int direction) override;

 private:
  // Throws EvalError for a node outside.
  void Check(const store::GlobalRef& ref) const;

  store::GlobalReader& globals_;
  Budget& budget_;
  const Readable& readable_;
};

}  // namespace zepa::mexpr
