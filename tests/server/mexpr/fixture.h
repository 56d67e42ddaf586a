// A small store of the files the client's screens look at, and test doubles of the
// application's $$ functions, for the evaluator tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "server/mexpr/application_functions.h"
#include "server/mexpr/screen.h"
#include "server/store/globals.h"
#include "tests/server/store/temp_dir.h"

namespace zepa::mexpr {

inline constexpr const char* kToday = "3241221";
inline constexpr const char* kUser = "7";

class MexprTest : public ::testing::Test {
 protected:
  MexprTest();

  store::GlobalRef Root(const char* text) const { return store::ParseGlobalRoot(text); }

  // The entries of `root` that pass `screen`, in $ORDER order, as a lister would find them;
  // an entry whose evaluation failed is listed as "!" and its number.
  std::vector<std::string> Passing(const char* screen, const char* root);

  std::string Eval(const char* text, const Environment& env);
  std::string Eval(const char* text) { return Eval(text, Env()); }
  Environment Env() const { return Environment{"12", kToday, kUser, std::nullopt}; }

  testing::TempDir dir_;
  store::Database db_{dir_.File("mexpr.db")};
  store::Database::Lease lease_ = db_.Acquire();
  store::Globals globals_{*lease_};
  FunctionRegistry functions_;
  int calls_ = 0;  // calls of any test double
  std::optional<std::string> omitted_date_{"unset"};
};

}  // namespace zepa::mexpr
