/*
 * Runs the server as a child process whose database, log and output files share one temporary
 * folder. Start forks and executes it, then WaitUntilListening polls the captured standard output
 * for the port and the seeded users. Whichever of running and Kill reaps the child stores its wait
 * status in status_ and resets pid_ to -1. The object has no locking, so calls from several
 * threads need their own.
 */
#include "tests/support/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zepa::test {
namespace {

constexpr auto kStopGrace = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(10);

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/zepa-server-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  if (!mkdtemp(templ.data()))
    throw std::runtime_error("cannot make a temporary folder: " + std::string(strerror(errno)));
  return templ;
}

// The word after `label` up to the next space or the end of the line.
std::string WordAfter(std::string_view line, std::string_view label) {
  size_t at = line.find(label);
  if (at == std::string_view::npos) return {};
  std::string_view rest = line.substr(at + label.size());
  return std::string(rest.substr(0, rest.find(' ')));
}

// An exit code of 3 gives 3; a death by SIGKILL gives -9.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return 0;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> extra_args,
                             std::chrono::seconds start_timeout)
    : extra_args_(std::move(extra_args)), start_timeout_(start_timeout), dir_(MakeTempDir()) {
  db_path_ = dir_ + "/server.db";
  log_path_ = dir_ + "/server.log";
  stdout_path_ = dir_ + "/stdout.txt";
  stderr_path_ = dir_ + "/stderr.txt";
  try {
    Start(0);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the folder is removed here. The
    // error code overload keeps a failed removal from replacing the original exception.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    throw;
  }
}

ServerProcess::~ServerProcess() {
  Kill(SIGTERM);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

const SeededUser& ServerProcess::user(std::string_view name) const {
  for (const auto& u : users_)
    if (u.name == name) return u;
  throw std::out_of_range("the server seeded no user " + std::string(name));
}

std::string ServerProcess::StandardOutput() const {
  return ReadFile(stdout_path_);
}

std::string ServerProcess::StandardError() const {
  return ReadFile(stderr_path_);
}

bool ServerProcess::running() {
  if (pid_ <= 0) return false;
  // Zero means the child still runs. Any other result ends the tracking, so that a later Kill
  // cannot signal an unrelated process that was given the same number.
  if (waitpid(pid_, &status_, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

int ServerProcess::Kill(int signal) {
  if (pid_ > 0) {
    kill(pid_, signal);
    auto deadline = std::chrono::steady_clock::now() + kStopGrace;
    for (;;) {
      pid_t r = waitpid(pid_, &status_, WNOHANG);
      // An interrupted wait is tried again; another error, such as no child left to wait for, ends
      // the loop.
      if (r == pid_ || (r < 0 && errno != EINTR)) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      std::this_thread::sleep_for(kPollStep);
    }
    pid_ = -1;
  }
  return DecodeStatus(status_);
}

void ServerProcess::Restart() {
  Kill(SIGTERM);
  unsigned short previous = port_;
  try {
    Start(previous);
  } catch (const std::runtime_error&) {
    Start(0);  // the old port was taken meanwhile
  }
}

void ServerProcess::Start(unsigned short port) {
  std::vector<std::string> args = {
      ZEPA_SERVER_PATH, "--db",    db_path_, "--port", std::to_string(port),
      "--seed",         "fixture", "--log",  log_path_};
  args.insert(args.end(), extra_args_.begin(), extra_args_.end());
  // These pointers lead into the strings of `args`, which must stay unchanged until execv. The
  // list is built before the fork because allocating memory in the child is not async-signal-safe.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Truncating matters on a restart: the previous run's "listening on" line would otherwise be
  // read as the new server's. The copies dup2 makes do not inherit close-on-exec, so they stay
  // open in the server.
  int out = open(stdout_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int err = open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || err < 0 || null < 0)
    throw std::runtime_error("cannot open the server's output files in " + dir_);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec. The server dies with its test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl took effect, its death signal would never arrive, so the
    // child checks and leaves by itself.
    if (getppid() != parent) _exit(127);
    dup2(null, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and buffered output copied from the test process.
    _exit(127);
  }
  close(out);
  close(err);
  close(null);
  if (pid < 0) throw std::runtime_error("fork failed: " + std::string(strerror(errno)));
  pid_ = pid;
  WaitUntilListening();
}

void ServerProcess::WaitUntilListening() {
  auto deadline = std::chrono::steady_clock::now() + start_timeout_;
  for (;;) {
    std::string text = ReadFile(stdout_path_);
    size_t at = text.find("listening on ");
    size_t end = at == std::string::npos ? at : text.find('\n', at);
    if (end != std::string::npos) {
      std::string_view listening(text.data() + at, end - at);
      port_ = static_cast<unsigned short>(
          std::stoi(std::string(listening.substr(listening.rfind(':') + 1))));
      std::vector<SeededUser> seeded;
      std::istringstream lines(text.substr(0, at));
      for (std::string line; std::getline(lines, line);) {
        size_t access = line.find(" access: ");
        if (line.rfind("user ", 0) != 0 || access == std::string::npos) continue;
        // In "user DOE,JANE access: A1 verify: B2" the label starts at 13, so substr(5, 8) gives
        // "DOE,JANE", and the codes are "A1" and "B2".
        seeded.push_back({line.substr(5, access - 5), WordAfter(line, " access: "),
                          WordAfter(line, " verify: ")});
      }
      // A start that prints no users leaves the earlier list in place.
      if (!seeded.empty()) users_ = std::move(seeded);
      return;
    }
    bool exited = !running();
    if (exited || std::chrono::steady_clock::now() > deadline) {
      // An exited child was already reaped by running(); one that is merely late is killed here so
      // that it does not outlive the exception.
      if (!exited) Kill(SIGKILL);
      throw std::runtime_error(std::string("zepa-server ") +
                               (exited ? "ended before listening" : "did not start in time") +
                               ": " + ReadFile(stderr_path_));
    }
    std::this_thread::sleep_for(kPollStep);
  }
}

}  // namespace zepa::test
