// Read access to M globals, as the expression evaluator needs it. The SQLite store implements
// it; nothing here can change a node.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "server/store/global_ref.h"

namespace zepa::store {

class GlobalReader {
 public:
  virtual ~GlobalReader() = default;

  // The node's value, or nothing when the node has none ($GET).
  virtual std::optional<std::string> Get(const GlobalRef& ref) = 0;

  // 0 no node, 1 a value and no descendants, 10 descendants only, 11 both ($DATA).
  virtual int Data(const GlobalRef& ref) = 0;

  // The next (direction 1) or previous (direction -1) subscript at the level of the last
  // subscript of `ref`, or "" when there is none; "" as the last subscript starts from the
  // first or the last ($ORDER). `ref` must have at least one subscript.
  virtual std::string Order(const GlobalRef& ref, int direction) = 0;

  // Calls visit(subscript) for each subscript that $ORDER from `ref` gives in turn, until it
  // returns false or there are no more. A reader may fetch a few subscripts ahead, so siblings
  // that a visit adds or removes may not show in the walk.
  virtual void Siblings(const GlobalRef& ref, int direction,
                        const std::function<bool(const std::string&)>& visit) {
    GlobalRef cursor = ref;
    for (std::string s = Order(cursor, direction); !s.empty(); s = Order(cursor, direction)) {
      if (!visit(s)) return;
      cursor.subscripts.back() = std::move(s);
    }
  }
};

}  // namespace zepa::store
