// Dated status histories: teams (404.58), positions (404.59), staff holding positions (404.52)
// and preceptor links (404.53). Each entry names its owner, an effective date and a status
// (1 active, 0 inactive); the owner's status on a day is that of its latest entry dated on or
// before the day (the later entry when two share a date). The index ADATE(owner, date, ien)
// keeps them in date order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/dd/record_view.h"

namespace zepa::dd {

struct HistoryLayout {
  std::string_view file;
  std::string_view owner;   // field pointing to the owner
  std::string_view date;    // effective date
  std::string_view status;  // "1" active, "0" inactive
};

// The layout of one of the four history files, or null.
const HistoryLayout* HistoryOf(std::string_view file);

struct HistoryLine {
  std::string ien;
  std::string date;
  std::string status;
};

// The owner's entries in date order.
std::vector<HistoryLine> HistoryLines(const RecordView& any, const HistoryLayout& layout,
                                      std::string_view owner);

// The entry in force on `date`, or nothing.
std::optional<HistoryLine> LineOn(const std::vector<HistoryLine>& lines, std::string_view date);

// True when the owner is active on `date` by its history.
bool ActiveOn(const RecordView& any, const HistoryLayout& layout, std::string_view owner,
              std::string_view date);

// The dates of the period in force today: the activation that began it and the inactivation
// that ended or will end it; "" where there is none.
struct Period {
  std::string activated;
  std::string inactivated;
};
Period CurrentPeriod(const std::vector<HistoryLine>& lines, std::string_view today);

// A field of the entry in force on `date` when its status is active (the staff member of a
// position, the preceptor of a position), or "".
std::string ActiveValueOn(const RecordView& any, const HistoryLayout& layout,
                          std::string_view owner, std::string_view date, std::string_view field);

// True when the date has come: `date` is not empty and `today` is on or after it.
bool Reached(std::string_view date, std::string_view today);

}  // namespace zepa::dd
