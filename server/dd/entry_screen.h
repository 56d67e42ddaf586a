// A screen sent with a lister or finder call ("IF $P(^(0),U,2)=12"), parsed once and tested
// against each entry. The evaluator refuses anything outside its subset before evaluation;
// such a screen, or one that fails while it runs, ends the call with an error. All the tests of
// one call spend from one budget (the context's limits), and read only the served files and
// never another user's private entries; those entries never pass, screen or none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/dd/context.h"
#include "server/dd/private_entries.h"
#include "server/mexpr/guarded_reader.h"
#include "server/mexpr/screen.h"
#include "server/store/global_reader.h"

namespace zepa::dd {

class EntryScreen {
 public:
  // An empty text screens nothing out. Throws Refusal for a text the evaluator refuses.
  EntryScreen(std::string_view text, const DdContext& ctx);

  // Throws Refusal when the evaluation fails or the call's budget is spent.
  bool Passes(store::GlobalReader& globals, const store::GlobalRef& root, const std::string& ien,
              const std::string& today, const std::string& duz);

 private:
  std::string text_;
  PrivateEntries private_;
  // The reader and the user of the test under way, for readable_.
  store::GlobalReader* reading_ = nullptr;
  std::string_view duz_;
  std::optional<mexpr::Screen> screen_;
  mexpr::Readable readable_;
  mexpr::Budget budget_;
};

}  // namespace zepa::dd
