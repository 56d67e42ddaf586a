// The server's rules for the dated status histories of teams (404.58), positions (404.59),
// staff assignments (404.52) and preceptor links (404.53), asked before the client files an
// entry ("SC NEW HISTORY OK", "SC CHANGE HISTORY OK", "SC HISTORY STATUS OK", "SC INACTIVATE
// ENTRY", "SC DELETE HISTORY"). The checks change nothing; the client files or deletes the
// entry afterwards.
//
// The rules keep each history a sequence that alternates sensibly in time:
// - entries are dated in order: a new entry is not dated before the latest one, and a changed
//   date stays between the entry's neighbours;
// - a status must differ from the one in force on its date, and a history begins ACTIVE;
// - a position is activated only while its team is active, and a staff member or a preceptor
//   is assigned only while the position is active;
// - only an active owner can be inactivated;
// - only the latest entry can be deleted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/dd/history.h"
#include "server/rpc/app_call.h"

namespace zepa::rpc {

struct CheckResult {
  bool ok = true;
  std::string message;  // why not, for the user
};

class HistoryCheck {
 public:
  struct Noun;  // how the messages speak of one history file's owner

  // The history of `owner` in history file `file`. When the file is not one of the four or
  // the owner does not exist, every check fails with the reason.
  HistoryCheck(AppCall& call, const std::string& file, const std::string& owner);

  CheckResult NewEntry(const std::string& date);
  CheckResult ChangeDate(const std::string& entry, const std::string& date);
  CheckResult Status(const std::string& status, const std::string& date);
  CheckResult Inactivate(const std::string& date);
  CheckResult Delete(const std::string& entry);

 private:
  CheckResult Refuse(std::string why) const { return {false, std::move(why)}; }
  std::optional<CheckResult> Unusable(const std::string& date) const;
  CheckResult ParentActive(const std::string& date) const;
  size_t Find(const std::string& entry) const;  // index in lines_, or lines_.size()

  AppCall& call_;
  const dd::HistoryLayout* layout_ = nullptr;
  const Noun* noun_ = nullptr;
  std::string owner_;
  std::string problem_;     // set when the owner cannot be checked
  bool new_owner_ = false;  // the owner is not filed yet
  std::vector<dd::HistoryLine> lines_;
};

}  // namespace zepa::rpc
