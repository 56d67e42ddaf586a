// Starts zepa-server as a child process on a fresh database for a test, reads the users and the
// port it prints, and stops it again. Plain C++ (no Qt), usable from any test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace zepa::test {

struct SeededUser {
  std::string name;
  std::string access;
  std::string verify;
};

class ServerProcess {
 public:
  // Starts `zepa-server --db <tmp>/server.db --port 0 --seed fixture --log <tmp>/server.log`
  // followed by `extra_args` (a later option overrides an earlier one). Throws std::runtime_error
  // with the server's standard error when it does not come up within the start time-out. The
  // server is killed when the thread that started it ends, so a crashed test leaves none behind.
  // A server that seeds a large site may be given longer to come up.
  explicit ServerProcess(std::vector<std::string> extra_args = {},
                         std::chrono::seconds start_timeout = std::chrono::seconds(30));
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  unsigned short port() const { return port_; }
  const std::vector<SeededUser>& users() const { return users_; }
  // The seeded user of that name; throws std::out_of_range when there is none.
  const SeededUser& user(std::string_view name) const;
  const std::string& dbPath() const { return db_path_; }
  const std::string& logPath() const { return log_path_; }
  // Everything the server printed on standard output since its last start.
  std::string StandardOutput() const;
  // Everything it printed on standard error since its last start.
  std::string StandardError() const;
  pid_t pid() const { return pid_; }
  bool running();

  // Sends the signal and waits for the process to end (SIGKILL after a grace period). Returns
  // the exit code, or minus the signal number when a signal ended it; when the server had
  // already ended, how it ended.
  int Kill(int signal);
  // Stops the server if it runs and starts it again on the same database, on the same port when
  // that port is still free, else on a new one. The users stay those of the first start.
  void Restart();

 private:
  void Start(unsigned short port);
  void WaitUntilListening();

  std::vector<std::string> extra_args_;
  std::chrono::seconds start_timeout_;
  std::string dir_, db_path_, log_path_, stdout_path_, stderr_path_;
  std::vector<SeededUser> users_;
  unsigned short port_ = 0;
  pid_t pid_ = -1;
  int status_ = 0;  // wait status of the last server that ended
};

}  // namespace zepa::test
