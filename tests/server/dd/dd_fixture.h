// A fresh database with a small set of teams, positions, people and patients, and the calls
// of the data-dictionary procedures on it. Today is June 15, 2025 (3250615).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/wire.h"
#include "server/dd/ddr.h"
#include "server/store/database.h"
#include "server/store/globals.h"

namespace zepa::dd::test {

inline constexpr const char* kToday = "3250615";

// A quoted M string subscript, as the client sends list subscripts: Q("FILE") is "FILE" with
// its quotes.
std::string Q(std::string_view name);
// A list parameter from (subscript, value) pairs given exactly as they travel.
wire::Param List(std::vector<std::pair<std::string, std::string>> entries);

class DdTest : public ::testing::Test {
 protected:
  DdTest();
  ~DdTest() override;

  store::Globals& globals() { return *globals_; }
  DdContext& ctx() { return *ctx_; }
  // The caller holds exactly these keys from now on.
  void HoldKeys(std::vector<std::string> keys);

  // Writes an entry of `file` (top level, or under `parents`) with the given internal field
  // values and the index nodes they make, as the filer would leave them.
  void Put(std::string_view file, const std::string& ien,
           const std::map<std::string, std::string>& values,
           const std::vector<std::string>& parents = {});
  std::optional<std::string> Node(std::string_view reference);  // "^SCTM(404.51,1,0)"
  int Data(std::string_view reference);

  // The fixture's standard data (see dd_fixture.cpp).
  void Seed();

  Lines Lister(std::vector<std::pair<std::string, std::string>> request) {
    return dd::Lister(ctx(), List(std::move(request)));
  }
  Lines Finder(std::vector<std::pair<std::string, std::string>> request) {
    return dd::Finder(ctx(), List(std::move(request)));
  }
  Lines FindOne(std::vector<std::pair<std::string, std::string>> request) {
    return dd::FindOne(ctx(), List(std::move(request)));
  }
  Lines Gets(std::vector<std::pair<std::string, std::string>> request) {
    return dd::Gets(ctx(), List(std::move(request)));
  }
  Lines Validator(std::vector<std::pair<std::string, std::string>> request) {
    return dd::Validator(ctx(), List(std::move(request)));
  }
  Lines Filer(const std::string& mode, std::vector<std::pair<std::string, std::string>> lines,
              const std::string& flags = "") {
    return dd::Filer(ctx(), mode, List(std::move(lines)), flags);
  }
  Lines Help(std::vector<std::pair<std::string, std::string>> request) {
    return dd::Help(ctx(), List(std::move(request)));
  }

 private:
  std::string dir_;
  std::unique_ptr<store::Database> db_;
  std::unique_ptr<store::Database::Lease> lease_;
  std::unique_ptr<store::Globals> globals_;
  std::unique_ptr<DdContext> ctx_;
  std::vector<std::string> keys_;
};

// The error numbers of a result's errors section, in order.
std::vector<std::string> ErrorNumbers(const Lines& result);
// The lines between `begin` and `end` (exclusive), or nothing when `begin` is absent.
Lines Section(const Lines& result, const std::string& begin, const std::string& end);

}  // namespace zepa::dd::test
