// No sign-on code is ever kept or logged in clear, and what is kept is the owner's alone.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/cipher.h"
#include "tests/server/protocol/raw_session.h"

namespace zepa::test {
namespace {

// A file that can't be opened gives an empty string and no error, so a search for something absent
// would pass on it; callers must first find a text they know is there.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

wire::Param CvcCodes(std::string_view current, std::string_view neu) {
  return Literal(Encipher(current) + "^" + Encipher(neu) + "^" + Encipher(neu));
}

TEST(Secrets, NoCodeInTheDatabaseOrTheLog) {
  ServerProcess server;
  const SeededUser& admin = server.user("ZEPA,ADMIN");
  const SeededUser& expired = server.user("ZEPA,EXPIRED");
  // Stays within the 8 to 20 characters a verify code may have, so the change below is accepted
  // and the code really reaches the server's storage.
  const std::string new_verify = "FRESHCODE42";
  {
    RawSession s(server.port());
    for (const SeededUser& u : server.users()) s.SignOn(u);
    // The wrong code contains the right one, so the search for admin.verify below would also find
    // this failed try if the log quoted it.
    s.SignOn(admin.access, admin.verify + "Z");  // a wrong try
    // "XUS CVC" carries no account, so the sign-on just before it settles whose code is changed.
    s.SignOn(expired);
    ASSERT_EQ(s.Lines("XUS CVC", {CvcCodes(expired.verify, new_verify)}).at(0), "0");
  }
  // The server is still running, and in SQLite's write-ahead mode fresh rows may sit in the -wal
  // file until a checkpoint, so both files are searched.
  std::string stored = ReadFile(server.dbPath()) + ReadFile(server.dbPath() + "-wal");
  std::string log = ReadFile(server.logPath());
  ASSERT_NE(stored.find("ZEPA,ADMIN"), std::string::npos);  // the right file was read
  ASSERT_NE(log.find("signed on as ZEPA,ADMIN"), std::string::npos);
  std::vector<std::string> codes = {new_verify};
  for (const SeededUser& u : server.users()) {
    codes.push_back(u.access);
    codes.push_back(u.verify);
  }
  for (const std::string& code : codes) {
    EXPECT_EQ(stored.find(code), std::string::npos) << code;
    EXPECT_EQ(log.find(code), std::string::npos) << code;
  }
}

TEST(Secrets, TheDatabaseItsWalAndItsFoldersAreTheOwnersAlone) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("zepa-private-" + std::to_string(getpid()));
  std::string db = (root / "data" / "zepa.db").string();
  {
    ServerProcess server({"--db", db});
    RawSession s(server.port());
    ASSERT_NE(s.SignOn(server.user("ZEPA,ADMIN")).at(0), "0");
    struct Case {
      fs::path path;
      fs::perms perms;
    } cases[] = {{root, fs::perms::owner_all},
                 {root / "data", fs::perms::owner_all},
                 {db, fs::perms::owner_read | fs::perms::owner_write},
                 {db + "-wal", fs::perms::owner_read | fs::perms::owner_write},
                 {db + "-shm", fs::perms::owner_read | fs::perms::owner_write}};
    // Checked while the server runs, because SQLite normally deletes the -wal and -shm files when
    // the last connection closes. A missing path fails too: its permissions are perms::unknown,
    // which masks to 07777 and equals none of the cases.
    for (const Case& c : cases)
      EXPECT_EQ(fs::status(c.path).permissions() & fs::perms::all, c.perms) << c.path;
  }
  fs::remove_all(root);
}

TEST(Secrets, LooseModesOfTheFilesFoundAtStartAreTightened) {
  ServerProcess server;
  {
    RawSession s(server.port());
    ASSERT_NE(s.SignOn(server.user("ZEPA,ADMIN")).at(0), "0");
  }
  server.Kill(SIGKILL);  // leaves the WAL and the shared memory beside the database
  const std::string db = server.dbPath();
  const std::vector<std::string> files = {db, db + "-wal", db + "-shm", server.logPath()};
  // Besides loosening the modes, this proves that all four files are still there after the kill;
  // otherwise the restart could create them afresh and nothing would have been tightened.
  for (const std::string& f : files) ASSERT_EQ(chmod(f.c_str(), 0644), 0) << f;
  server.Restart();
  RawSession s(server.port());
  for (const std::string& f : files) {
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
  }
}

}  // namespace
}  // namespace zepa::test
