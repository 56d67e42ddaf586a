#include "server/dd/entry_screen.h"

#include "server/mexpr/errors.h"

namespace zepa::dd {

EntryScreen::EntryScreen(std::string_view text, const mexpr::FunctionRegistry& functions)
    : text_(text) {
  if (text.empty()) return;
  try {
    screen_ = mexpr::Screen::Parse(text, functions);
  } catch (const mexpr::Error& e) {
    throw Refusal(errors::ScreenRefused(text, e.what()));
  }
}

bool EntryScreen::Passes(store::GlobalReader& globals, const store::GlobalRef& root,
                         const std::string& ien, const std::string& today,
                         const std::string& duz) const {
  if (!screen_) return true;
  try {
    return screen_->Passes(globals, mexpr::Environment::ForEntry(root, ien, today, duz));
  } catch (const mexpr::Error& e) {
    throw Refusal(errors::ScreenFailed(text_, e.what()));
  }
}

}  // namespace zepa::dd
