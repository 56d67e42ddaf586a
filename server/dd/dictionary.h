// Every file the server knows, with the links between them: pointers, subfiles and their
// parents. Built once from the tables; a broken table is a programming error and stops the
// server at start.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/dd/file_def.h"
#include "server/store/global_ref.h"

namespace zepa::dd {

class Dictionary {
 public:
  // Checks and links the tables; throws std::logic_error naming the first fault.
  explicit Dictionary(std::vector<FileDef> files);

  const FileDef* Find(std::string_view number) const;
  const std::vector<FileDef>& files() const { return files_; }

  // The multiple field of the parent file that holds `subfile`, or null for a top-level file.
  const FileDef* ParentOf(const FileDef& subfile) const;
  const Field* MultipleOf(const FileDef& subfile) const;
  // How many files up the top-level file lies (0 for a top-level file).
  int Depth(const FileDef& file) const;

  // True when `ref` lies at or below the global root of a top-level file: the nodes a client
  // may read. Whatever else the store holds is not the client's to see.
  bool Serves(const store::GlobalRef& ref) const { return ServedRootDepth(ref).has_value(); }
  // The number of subscripts of the root of the file `ref` lies in; none when it lies in no file.
  std::optional<size_t> ServedRootDepth(const store::GlobalRef& ref) const;

 private:
  std::vector<FileDef> files_;
  std::vector<store::GlobalRef> roots_;  // of the top-level files
  std::map<std::string, size_t, std::less<>> index_;
};

// The dictionary of every file this server serves.
const Dictionary& StandardDictionary();

// Leaves files out of the standard dictionary, as a server that predates them would serve it;
// called before the dictionary is first used. False, changing nothing, when a number names no
// top-level file or a file that another file points to.
bool LeaveOutFiles(const std::vector<std::string>& numbers);

// Compares field numbers as numbers (".01" < ".1" < "2" < "10").
bool FieldNumberLess(std::string_view a, std::string_view b);

}  // namespace zepa::dd
