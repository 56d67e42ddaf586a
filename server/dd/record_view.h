// Reading the stored entries of a file: where a file's entries live, and one entry's field
// values (stored pieces, word-processing text, computed values).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/dd/dictionary.h"
#include "server/dd/fm_date.h"
#include "server/store/global_reader.h"
#include "server/store/global_ref.h"

namespace zepa::dd {

// The entries of one file, or of one parent entry's subfile: they are root(ien, ...).
struct FileLocation {
  const FileDef* file = nullptr;
  store::GlobalRef root;
  std::vector<std::string> parents;  // the parent entries' numbers, nearest first
};

// Where `file`'s entries under `parents` live; nothing when the number of parents does not
// fit the file's depth.
std::optional<FileLocation> Locate(const Dictionary& dd, const FileDef& file,
                                   const std::vector<std::string>& parents);

// The root of a top-level file's entries; throws std::logic_error for any other file.
store::GlobalRef TopLevelRoot(const Dictionary& dd, std::string_view file);

class RecordView {
 public:
  RecordView(const Dictionary& dd, store::GlobalReader& globals, FileLocation location,
             std::string ien, FmDate today);

  const Dictionary& dictionary() const { return dd_; }
  store::GlobalReader& globals() const { return globals_; }
  const FileDef& file() const { return *location_.file; }
  const FileLocation& location() const { return location_; }
  const std::string& ien() const { return ien_; }
  const FmDate& today() const { return today_; }
  std::string TodayInternal() const;

  std::string Iens() const;  // "3,12,"
  store::GlobalRef Entry() const { return location_.root.Child(ien_); }
  bool Exists() const;
  // The node's text, "" when none. A view reads each node once: a view made before a change
  // does not see it.
  std::string Node(std::string_view node) const;

  // The internal value: the stored piece, or the computed value; "" for word processing and
  // multiples.
  std::string Internal(const Field& field) const;
  std::string Internal(std::string_view field) const;  // by number; "" for an unknown one
  std::string External(const Field& field) const;
  std::vector<std::string> Text(const Field& field) const;  // word-processing lines

  // An entry of another top-level file, seen with the same globals and today.
  RecordView Other(std::string_view file, std::string ien) const;

 private:
  const Dictionary& dd_;
  store::GlobalReader& globals_;
  FileLocation location_;
  std::string ien_;
  FmDate today_;
  mutable std::map<std::string, std::string, std::less<>> nodes_;
};

// The external form of an internal value of `field`: a date as "JAN 05, 1999", a code by its
// text, a pointer by the external .01 of the entry pointed to. A value that does not decode
// (a date that is not one, a code not in the set, a pointer to no entry) is shown as stored.
std::string ExternalValue(const Dictionary& dd, store::GlobalReader& globals, const Field& field,
                          std::string_view internal, const FmDate& today);

}  // namespace zepa::dd
