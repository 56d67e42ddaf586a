// Every procedure the server serves, called by a signed-on user of the application with
// parameters missing, empty, malformed and oversized: each answers with a refusal or a clear
// error of its own, never the failure of the server, and the server serves on.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/cipher.h"
#include "server/rpc/procedures.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Params = std::vector<wire::Param>;

wire::Param Reference(std::string text) {
  return {wire::Kind::Reference, std::move(text), {}};
}

// A list of (subscript, value) pairs sent exactly as given.
wire::Param Raw(std::vector<std::pair<std::string, std::string>> entries) {
  for (auto& [subscript, value] : entries)
    if (value.empty()) value = std::string(1, wire::kEmptyListValue);
  return {wire::Kind::List, "", std::move(entries)};
}

// The subscripts the procedures read, with values that would pass: entries of the fixture, a
// date, a file and its field.
const std::vector<std::pair<std::string, std::string>>& Plausible() {
  static const std::vector<std::pair<std::string, std::string>> values = {
      {"FILE", "404.51"},
      {"IENS", "1,"},
      {"FIELDS", ".01"},
      {"FIELD", ".01"},
      {"FLAGS", "P"},
      {"VALUE", "RED"},
      {"FROM", ""},
      {"PART", "R"},
      {"INDEX", "B"},
      {"SCREEN", ""},
      {"MAX", "20"},
      {"OPTIONS", ""},
      {"ID", ""},
      {"DFN", "1"},
      {"TEAM", "1"},
      {"POSITION", "1"},
      {"DATE", "3240101"},
      {"JOB", "1"},
      {"JOBID", "SCTEAM"},
      {"BSTART", "1"},
      {"BEND", "200"},
      {"BLAST", "1"},
      {"ROOT", "^SCTM(404.51,"},
      {"IEN", "1"},
      {"NODE", "^SCTM(404.51,1)"},
      {"LOCKMODE", "0"},
      {"TIMEOUT", "0"},
      {"CLINIC", "1"},
      {"BEGIN", "3240101"},
      {"END", "3240201"},
      {"PURP", ""},
      {"TYPE", "1"},
      {"RESTRICT", "0"},
      {"BKG", "0"},
      {"SOURCE", "CLN^1"},
      {"FROMTEAM", "1"},
      {"FROMPOS", "1"},
      {"FROMPOSITION", "1"},
      {"STOPCODE", "1"},
      {"ADD1", "O"},
      {"TMASGN", "1"},
      {"XREF", "B"},
      {"USRCOK", "0"},
      {"USRCLASS", "1"},
      {"ASSIGNSTAT", "0"},
      {"FROMDATE", "3240101"},
      {"TODATE", "3240201"},
      {"MORE", "0"},
      {"DEVICE", "1"},
      {"NAME", "RED TEAM"}};
  return values;
}

// The plausible list with `name` set to `value` (every name, when `name` is empty).
wire::Param Subscripts(const std::string& name, const std::string& value) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [n, v] : Plausible())
    entries.emplace_back("\"" + n + "\"", name.empty() || n == name ? value : v);
  return Raw(std::move(entries));
}

wire::Param EveryName(const std::string& value) {
  return Subscripts("", value);
}

struct Shape {
  const char* what;
  Params params;
};

std::vector<Shape> Shapes() {
  const std::string junk =
      "^^\"(,);@"
      "\x7f"
      "|~";
  const std::string oversized(990, 'Z');
  return {
      {"no parameters", {}},
      {"an empty literal", {Literal("")}},
      {"a malformed literal", {Literal(junk)}},
      {"an oversized literal", {Literal(oversized)}},
      {"three literals", {Literal("-1"), Literal("1E99"), Literal("999999999999999999999")}},
      {"a reference", {Reference("^SCTM(404.51,1,0)")}},
      {"an empty list", {Raw({})}},
      {"empty values", {EveryName("")}},
      {"malformed values", {EveryName(junk)}},
      {"negative values", {EveryName("-1")}},
      {"huge numbers", {EveryName("99999999999999999999999")}},
      {"oversized values", {EveryName(oversized)}},
      {"odd subscripts", {Raw({{"(", ")"}, {"\"", "1"}, {"1,", "x"}, {"\"\"", "y"}})}},
      {"a list, then literals", {EveryName("1"), Literal(junk), Literal("")}},
      {"literals, then a list", {Literal("1"), Literal("1"), EveryName("1")}},
  };
}

// Up to four literals of one kind, alone or before a plausible list, for the procedures that
// take literals; filer lines that are not what the filer reads.
std::vector<Shape> MoreShapes() {
  static const std::vector<std::pair<const char*, std::string>> kinds = {
      {"empty", ""},
      {"malformed", "^(\"x"},
      {"negative", "-1"},
      {"huge", "99999999999999999999999"},
      {"oversized", std::string(990, 'Y')},
      {"pieces", "1^1^1^1^1^1^1^1"},
      {"a reference", "^SCTM(404.51,1,0)"}};
  std::vector<Shape> shapes;
  for (const auto& [what, value] : kinds) {
    shapes.push_back({what, {Literal(value), Literal(value), Literal(value), Literal(value)}});
    shapes.push_back({what, {Literal(value), Literal(value), Literal(value), EveryName("1")}});
  }
  for (const std::string& line : std::vector<std::string>{
           std::string("^^^"), std::string("404.51^^^"), std::string("99^.01^1,^X"),
           std::string("404.51^.01^1,^") + std::string(900, 'Q'), std::string("404.51^.01^+1,^^^"),
           std::string("404.51^50^1,^DDRROOT(7)"), std::string("404.42^.02^1,^-1")})
    shapes.push_back({"a filer line", {Literal("EDIT"), Raw({{"1", line}}), Literal("")}});
  return shapes;
}

// The plausible list whole, then with one subscript spoilt at a time, in turn malformed, a
// huge number and oversized.
std::vector<Shape> OneSpoilt() {
  const std::string spoilt[] = {"^(\"x", "99999999999999999999999", std::string(990, '9')};
  std::vector<Shape> shapes = {{"plausible values", {Subscripts("", "")}}};
  shapes.front().params = {Raw(Plausible())};
  for (size_t i = 0; i < Plausible().size(); ++i) {
    const std::string& name = Plausible()[i].first;
    shapes.push_back({name.c_str(), {Subscripts(name, spoilt[i % 3])}});
  }
  return shapes;
}

// The failures of the procedures `table` holds at `first`, `first` + `step`, ...: those
// answered with the server's failure, and those after which the connection was lost.
std::vector<std::string> Failures(const ServerProcess& server, size_t first, size_t step,
                                  int& calls) {
  std::vector<rpc::Procedure> all;
  for (auto table : rpc::ServedProcedures()) all.insert(all.end(), table.begin(), table.end());
  std::vector<Shape> shapes = Shapes();
  for (Shape& shape : OneSpoilt()) shapes.push_back(std::move(shape));
  for (Shape& shape : MoreShapes()) shapes.push_back(std::move(shape));
  const std::string failed = std::string(1, wire::kServerError) + "Remote procedure '";
  std::vector<std::string> failures;
  std::unique_ptr<AppSession> s;
  for (size_t i = first; i < all.size(); i += step)
    for (const Shape& shape : shapes) {
      const rpc::Procedure& p = all[i];
      if (!s) s = std::make_unique<AppSession>(server, "ZEPA,ADMIN");
      std::string what = std::string(p.name) + " with " + shape.what;
      try {
        RawReply r = s->Call(p.name, shape.params);
        ++calls;
        if (r.data.starts_with(failed) && r.data.ends_with("failed on the server."))
          failures.push_back(what);
        // Every call is made signed on with the context open: a sign-on signs the session
        // off first, and the broker's own procedures may close the context.
        if (p.name == "XUS AV CODE" || p.name == "XUES SIGNON SETUP")
          s.reset();
        else if (p.name.starts_with("X"))
          s->Lines("XWB CREATE CONTEXT", {Literal(Encipher(kAppContext))});
      } catch (const std::runtime_error& e) {
        failures.push_back(what + ": " + e.what());
        s.reset();
      }
    }
  return failures;
}

TEST(BadInput, EveryProcedureAnswersBadParametersWithoutFailing) {
  ServerProcess server({"--lockout-tries", "1000000"});
  constexpr size_t kSessions = 4;
  std::vector<std::vector<std::string>> failures(kSessions);
  std::vector<int> calls(kSessions, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kSessions; ++t)
    threads.emplace_back([&, t] { failures[t] = Failures(server, t, kSessions, calls[t]); });
  for (std::thread& t : threads) t.join();
  int total = 0;
  for (size_t t = 0; t < kSessions; ++t) {
    total += calls[t];
    for (const std::string& f : failures[t]) ADD_FAILURE() << f;
  }
  EXPECT_GT(total, 5000);
  EXPECT_EQ(AppSession(server, "ZEPA,CLERK").First("XWB IM HERE"), "1");
}

}  // namespace
}  // namespace zepa::test
