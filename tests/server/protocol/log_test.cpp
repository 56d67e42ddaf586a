// The server's log: reopened under its name on SIGHUP (rotation), made the owner's alone, and
// a log that cannot be written is said once on standard error rather than failing silently.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "tests/server/protocol/raw_session.h"

namespace zepa::test {
namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ServerLog, SighupReopensTheLogUnderItsNameForRotation) {
  ServerProcess server;
  { RawSession s(server.port()); }
  ASSERT_TRUE(LogShows(server, "session 1: ended"));
  const std::string rotated = server.logPath() + ".1";
  std::filesystem::rename(server.logPath(), rotated);
  ASSERT_EQ(kill(server.pid(), SIGHUP), 0);
  // The server goes on (SIGHUP does not stop it) and writes into a new file of that name.
  for (int i = 0; i < 100 && ReadLog(server).find(": connection from") == std::string::npos; ++i)
    RawSession s(server.port());
  EXPECT_NE(ReadLog(server).find(": connection from 127.0.0.1"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(server.logPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(server.running());
}

TEST(ServerLog, LinesThatCannotBeWrittenAreSaidOnceOnStandardError) {
  ServerProcess server({"--log", "/dev/full"});
  for (int i = 0; i < 3; ++i) RawSession s(server.port());
  EXPECT_EQ(Count(server.StandardError(), "log lines to /dev/full are being lost"), 1u)
      << server.StandardError();
}

}  // namespace
}  // namespace zepa::test
