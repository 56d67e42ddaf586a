// What the procedures work with: the accounts, the cipher table shared with clients, the sign-on
// lock-out, the log, the database, the session locks, the patient list jobs and the server's
// settings.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "common/cipher.h"
#include "common/version.h"
#include "server/auth/user_store.h"
#include "server/net/log.h"
#include "server/rpc/lockout.h"
#include "server/rpc/patient_list_jobs.h"
#include "server/store/database.h"
#include "server/store/locks.h"

namespace zepa::rpc {

struct Settings {
  std::string server_name;  // shown by the client's sign-on window
  std::string volume = "ZEPA";
  std::string uci = "ZEPA";
  unsigned port = 0;
  int broker_timeout_seconds = 180;
  std::chrono::days verify_lifetime{90};
  // The version check: the server patch this server is, the client versions it serves and the
  // call time limit, in seconds, it hands to those clients.
  std::string server_patch = "SD*5.3*ZEPA";
  std::vector<std::string> client_versions = {kVersion};
  int client_time_limit_seconds = 45;
  // Single sign-on: the proxy machines "XUS SIGNON SETUP" names, the key that proves their
  // requests (empty: not offered) and how long a sign-on token they obtain stays good.
  std::vector<std::string> sso_proxies;
  std::string sso_key;
  std::chrono::seconds sso_token_life{60};
};

class PrintTasks;
class BulkRuns;

struct Services {
  auth::UserStore& users;
  const CipherTable& cipher;
  SignOnLockout& lockout;
  net::Log& log;
  store::Database& db;
  store::LockTable& locks;
  PatientListJobs& patient_lists;
  Settings settings;
  PrintTasks* print_tasks = nullptr;  // the report print worker; none: the server does not print
  BulkRuns* bulk_runs = nullptr;      // the bulk filing worker; none: no filing in the background
};

}  // namespace zepa::rpc
