// Every procedure the server serves, called by a signed-on user of the application with
// parameters missing, empty, malformed and oversized: each answers with a refusal or a clear
// error of its own, never the failure of the server, and the server serves on.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// The subscripts the procedures read, each holding `value`.
wire::Param EveryName(const std::string& value) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const char* name :
       {"FILE",     "IENS",     "FIELDS",       "FIELD",    "FLAGS",    "VALUE",   "FROM",
        "PART",     "INDEX",    "SCREEN",       "MAX",      "OPTIONS",  "ID",      "DFN",
        "TEAM",     "POSITION", "DATE",         "JOB",      "JOBID",    "BSTART",  "BEND",
        "BLAST",    "ROOT",     "IEN",          "NODE",     "LOCKMODE", "TIMEOUT", "CLINIC",
        "BEGIN",    "END",      "PURP",         "TYPE",     "RESTRICT", "BKG",     "SOURCE",
        "FROMTEAM", "FROMPOS",  "FROMPOSITION", "STOPCODE", "ADD1",     "TMASGN",  "XREF",
        "USRCOK",   "USRCLASS", "ASSIGNSTAT",   "FROMDATE", "TODATE",   "MORE",    "IDX",
        "DEVICE",   "QUERY",    "REPORT",       "KEY",      "NAME"})
    entries.emplace_back("\"" + std::string(name) + "\"", value);
  return Raw(std::move(entries));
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

TEST(BadInput, EveryProcedureAnswersBadParametersWithoutFailing) {
  ServerProcess server({"--lockout-tries", "1000000"});
  std::unique_ptr<AppSession> s;
  const std::string failed = std::string(1, wire::kServerError) + "Remote procedure '";
  std::vector<std::string> failures;
  int calls = 0;
  for (auto table : rpc::ServedProcedures())
    for (const rpc::Procedure& p : table)
      for (const Shape& shape : Shapes()) {
        // A sign-on signs the session off first: every call is made signed on.
        if (!s || p.name == "XUS AV CODE" || p.name == "XUES SIGNON SETUP")
          s = std::make_unique<AppSession>(server, "ZEPA,ADMIN");
        RawReply r;
        try {
          r = s->Call(p.name, shape.params);
        } catch (const std::runtime_error& e) {
          failures.push_back(std::string(p.name) + " with " + shape.what + ": " + e.what());
          s.reset();
          continue;
        }
        ++calls;
        if (r.data.starts_with(failed) && r.data.ends_with("failed on the server."))
          failures.push_back(std::string(p.name) + " with " + shape.what);
      }
  EXPECT_GT(calls, 1000);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(AppSession(server, "ZEPA,CLERK").First("XWB IM HERE"), "1");
}

}  // namespace
}  // namespace zepa::test
