/*
 * Parses a screen once and runs it entry by entry, turning evaluator errors into a Refusal; Passes
 * lends its reader and user to the readable_ callback through members.
 */
#include "server/dd/entry_screen.h"

#include "server/mexpr/errors.h"

namespace zepa::dd {

EntryScreen::EntryScreen(std::string_view text, const DdContext& ctx)
    : text_(text),
      private_(*ctx.dd),
      readable_([this, dd = ctx.dd](const store::GlobalRef& ref) {
        // Works through this, so a copied or moved screen would still consult the original object.
        return dd->Serves(ref) && !private_.Hidden(*reading_, ref, duz_);
      }),
      budget_(ctx.limits) {
  if (text.empty()) return;
  try {
    screen_ = mexpr::Screen::Parse(text, *ctx.functions);
  } catch (const mexpr::Error& e) {
    throw Refusal(errors::ScreenRefused(text, e.what()));
  }
}

bool EntryScreen::Passes(store::GlobalReader& globals, const store::GlobalRef& root,
                         const std::string& ien, const std::string& today, const std::string& duz) {
  if (private_.HiddenEntry(globals, root, ien, duz)) return false;
  if (!screen_) return true;
  // Must be set before evaluation, since readable_ dereferences it for each served reference it is
  // asked about.
  reading_ = &globals;
  duz_ = duz;
  try {
    mexpr::GuardedReader guarded(globals, budget_, readable_);
    return screen_->Passes(guarded, mexpr::Environment::ForEntry(root, ien, today, duz), budget_);
  } catch (const mexpr::Error& e) {
    throw Refusal(errors::ScreenFailed(text_, e.what()));
  }
}

}  // namespace zepa::dd
