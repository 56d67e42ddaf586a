// What one connection holds between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/rpc/patient_list_jobs.h"
#include "server/store/locks.h"

namespace zepa::rpc {

struct SessionState {
  SessionState(int session_id, std::string peer_address, store::LockTable& lock_table,
               PatientListJobs& patient_lists, store::WaitEnds lock_waits_end = {})
      : id(session_id),
        peer(std::move(peer_address)),
        locks(lock_table, lock_waits_end),
        lists_(patient_lists) {}
  SessionState(const SessionState&) = delete;
  SessionState& operator=(const SessionState&) = delete;
  // The session's patient lists and selection jobs go with it, however it ends.
  ~SessionState() { lists_.EndSession(id); }

  int id;
  std::string peer;                 // address the client connected from
  std::optional<int64_t> duz;       // the signed-on user
  std::optional<int64_t> changing;  // a user whose expired verify code must be changed first
  std::string context;              // the open application context, empty for none
  std::string station;              // the division chosen, empty for none
  // The session's locks ("SC LOCK/UNLOCK NODE"); they go with the session however it ends.
  store::LockOwner locks;

  void SignOff() {
    duz.reset();
    changing.reset();
    context.clear();
    station.clear();
  }

 private:
  PatientListJobs& lists_;
};

}  // namespace zepa::rpc
