// The dictionary of one file: its fields, cross-references and where its records live. The
// tables under files/ fill these structures; nothing here reads or writes the store.
#pragma once

#include <string>
#include <vector>

#include "server/store/global_ref.h"

namespace zepa::dd {

class RecordView;

enum class FieldType {
  FreeText,
  Numeric,
  Date,
  SetOfCodes,
  Pointer,
  WordProcessing,
  Computed,
  Multiple,
};

// One value of a set of codes: the code as stored and the text shown for it.
struct Code {
  std::string internal{};
  std::string external{};
};

// A computed field's value, in the internal form of its result type.
using ComputeFn = std::string (*)(const RecordView& record);

struct Field {
  std::string number{};  // ".01", kept as text
  std::string name{};
  FieldType type = FieldType::FreeText;
  // "node;piece" ("0;1"); a word-processing field or a multiple names its node alone ("50").
  std::string at{};
  bool required = false;

  // Free text: length bounds (0 = none). `name_rules`: a name may not be a number nor begin
  // with punctuation.
  int min_length = 0;
  int max_length = 0;
  bool name_rules = false;

  // Numeric: bounds and the number of decimals allowed.
  double min_value = 0;
  double max_value = 0;
  int decimals = 0;

  // Date: whether a time of day may be given.
  bool with_time = false;

  std::vector<Code> codes{};  // set of codes
  std::string points_to{};    // pointer: the file pointed to
  std::string subfile{};      // multiple: the subfile number

  // Computed: the function and the type its value is shown as (Date, Numeric, FreeText,
  // SetOfCodes with `codes`, or Pointer with `points_to`).
  ComputeFn compute = nullptr;
  FieldType result = FieldType::FreeText;

  std::string help{};         // short help, lines separated by "\n"
  std::string description{};  // longer help ("??"), lines separated by "\n"

  // Filled by the dictionary from `at`.
  std::string node{};
  int piece = 0;
};

enum class XrefKind {
  Regular,  // root(name, value..., ien) = ""
  Unique,   // root(name, value...) = ien; a second entry with the same values is refused
  // An index of a subfile's entries across all parent entries, kept at the top-level file's
  // root: top(name, value..., parent entry..., ien) = "", the outermost parent first. It finds
  // a value's entries without reading every parent entry.
  WholeFile,
};

struct CrossRef {
  std::string name{};                 // "B", "APRIMARY"
  std::vector<std::string> fields{};  // the fields whose internal values are the subscripts
  XrefKind kind = XrefKind::Regular;
  bool lookup = false;  // searched by the finder's multiple-index lookup
  // A regular index whose values one entry at most may hold (a unique one always is).
  bool one_entry = false;
  std::string
      clash{};  // the refusal's text when another entry holds the values; a generic one when empty
};

struct FileDef {
  std::string number{};  // "404.57"
  std::string name{};
  std::string root{};    // global root of a top-level file, "^SCTM(404.57,"
  std::string parent{};  // a subfile's parent file; its node comes from the parent's multiple
  std::vector<Field> fields{};
  std::vector<CrossRef> xrefs{};
  std::vector<std::string> write_ids{};  // fields shown as write identifiers
  std::string edit_key{};  // security key needed to file into this file; empty for none
  // Entries are made and changed only by the file's own procedures, never by the filer.
  bool filed_by_procedures = false;
  store::GlobalRef root_ref{};  // `root` parsed, set by the dictionary

  const Field* FindField(std::string_view number) const;
  const CrossRef* FindXref(std::string_view name) const;
};

}  // namespace zepa::dd
