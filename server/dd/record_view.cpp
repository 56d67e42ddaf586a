/*
 * Finds where a file's entries lie and reads the fields of one entry there, as stored or as shown
 * to users. Locate builds the root from the parent entries; a RecordView adds the entry number,
 * fetches nodes when a field first needs them and cuts the value out. The external form starts
 * from the internal one and, for a pointer, opens a view of the entry pointed to. A view keeps the
 * nodes it has read, so a later write to them does not show in it.
 */
#include "server/dd/record_view.h"

#include <stdexcept>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/dd/iens.h"

namespace zepa::dd {
namespace {

// Pointers lead from file to file; a chain this long can only be a loop in the data.
constexpr int kMaxPointerDepth = 8;

std::string External(const Dictionary& dd, store::GlobalReader& globals, const Field& field,
                     std::string_view internal, const FmDate& today, int depth) {
  if (internal.empty()) return "";
  // A computed field is formatted by the type of its result, so a computed date is written like a
  // stored one.
  FieldType type = field.type == FieldType::Computed ? field.result : field.type;
  switch (type) {
    case FieldType::Date: {
      auto date = ParseInternalDate(internal);
      return date ? ExternalDate(*date) : std::string(internal);
    }
    // A value that cannot be translated, here a code missing from the set, is returned as stored
    // rather than dropped.
    case FieldType::SetOfCodes:
      for (const Code& c : field.codes)
        if (c.internal == internal) return c.external;
      return std::string(internal);
    case FieldType::Pointer: {
      const FileDef* target = dd.Find(field.points_to);
      // Depth starts at 0, so eight pointers are followed; a ninth in the chain is given as its
      // entry number.
      if (!target || !IsEntryNumber(internal) || depth >= kMaxPointerDepth)
        return std::string(internal);
      auto location = Locate(dd, *target, {});
      if (!location) return std::string(internal);
      RecordView pointed(dd, globals, *location, std::string(internal), today);
      if (!pointed.Exists()) return std::string(internal);
      const Field& name = *target->FindField(dd_numbers::kNameField);
      // The name may itself be a pointer, so the call repeats until it reaches a plain value.
      return External(dd, globals, name, pointed.Internal(name), today, depth + 1);
    }
    default:
      return std::string(internal);
  }
}

}  // namespace

std::optional<FileLocation> Locate(const Dictionary& dd, const FileDef& file,
                                   const std::vector<std::string>& parents) {
  // There must be exactly one parent for each level above the file, and none for a top-level file.
  if (static_cast<int>(parents.size()) != dd.Depth(file)) return std::nullopt;
  FileLocation out{.file = &file, .root = {}, .parents = parents};
  if (parents.empty()) {
    out.root = file.root_ref;
    return out;
  }
  const FileDef* parent = dd.ParentOf(file);
  auto above = Locate(dd, *parent, {parents.begin() + 1, parents.end()});
  if (!above) return std::nullopt;
  // For parents {"12", "5"}, the inner call places the parent file under entry 5; this line then
  // adds 12 and the node that holds the subfile.
  out.root = above->root.Child(parents.front()).Child(dd.MultipleOf(file)->node);
  return out;
}

RecordView::RecordView(const Dictionary& dd, store::GlobalReader& globals, FileLocation location,
                       std::string ien, FmDate today)
    : dd_(dd),
      globals_(globals),
      location_(std::move(location)),
      ien_(std::move(ien)),
      today_(today) {}

std::string RecordView::TodayInternal() const {
  return InternalDate(today_);
}

std::string RecordView::Iens() const {
  std::string out = ien_ + ",";
  for (const std::string& p : location_.parents) out += p + ",";
  return out;
}

bool RecordView::Exists() const {
  // The number is tested first, so a malformed one never reaches the store. An entry with nothing
  // but nodes below it exists as well.
  return IsEntryNumber(ien_) && globals_.Data(Entry()) != 0;
}

std::string RecordView::Node(std::string_view node) const {
  if (!IsEntryNumber(ien_)) return "";
  // A missing node is remembered as empty text, so it is not fetched again, and callers cannot
  // tell it from an empty one.
  auto it = nodes_.find(node);
  if (it == nodes_.end())
    it = nodes_.emplace(node, globals_.Get(Entry().Child(std::string(node))).value_or("")).first;
  return it->second;
}

std::string RecordView::Internal(const Field& field) const {
  switch (field.type) {
    case FieldType::Computed:
      return field.compute(*this);
    // These fields have no single value to return: Text reads word-processing lines, and the
    // entries of a multiple are reached by locating its subfile.
    case FieldType::WordProcessing:
    case FieldType::Multiple:
      return "";
    default:
      return Piece(Node(field.node), "^", field.piece);
  }
}

std::string RecordView::Internal(std::string_view field) const {
  const Field* f = file().FindField(field);
  // An unknown field number reads as empty, with no error.
  return f ? Internal(*f) : "";
}

std::string RecordView::External(const Field& field) const {
  return ExternalValue(dd_, globals_, field, Internal(field), today_);
}

std::vector<std::string> RecordView::Text(const Field& field) const {
  std::vector<std::string> lines;
  if (!IsEntryNumber(ien_)) return lines;
  store::GlobalRef text = Entry().Child(field.node);
  // Starts before the first subscript and ends at the first that is not an entry number. A line
  // without text is kept as an empty one.
  for (std::string line = globals_.Order(text.Child(""), 1); !line.empty() && IsEntryNumber(line);
       line = globals_.Order(text.Child(line), 1))
    lines.push_back(globals_.Get(text.Child(line).Child("0")).value_or(""));
  return lines;
}

store::GlobalRef TopLevelRoot(const Dictionary& dd, std::string_view file) {
  const FileDef* def = dd.Find(file);
  // A subfile is refused too, as its root depends on parent entries.
  if (!def || !def->parent.empty())
    throw std::logic_error("no top-level file " + std::string(file));
  return def->root_ref;
}

RecordView RecordView::Other(std::string_view file, std::string ien) const {
  // TopLevelRoot throws for an unknown file, so no view is made with a null file.
  FileLocation location{.file = dd_.Find(file), .root = TopLevelRoot(dd_, file), .parents = {}};
  return RecordView(dd_, globals_, std::move(location), std::move(ien), today_);
}

std::string ExternalValue(const Dictionary& dd, store::GlobalReader& globals, const Field& field,
                          std::string_view internal, const FmDate& today) {
  return External(dd, globals, field, internal, today, 0);
}

}  // namespace zepa::dd
