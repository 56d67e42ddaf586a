// "DDR FILER": files field values into existing entries and new ones in one transaction, and
// keeps every index of the entries it touches. Parameter 1 holds one line per value,
// file^field^IENS^value, numbered 1, 2, ...; a word-processing value "DDRROOT(n)" takes its
// text from the subscripts n,1 n,2 ...; "IENs","k" asks for the entry number of "+k". A new
// entry is addressed "+k," and the answer gives "+k,^number" after "[Data]". "@" deletes a
// value and, for .01, the entry; an empty value deletes a value too. Deleting needs the delete
// key. Every value is checked before anything is written; one refusal files nothing.
#include <algorithm>
#include <map>

#include "common/piece.h"
#include "server/dd/assignment_rules.h"
#include "server/dd/ddr.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/fm_date.h"
#include "server/dd/index_nodes.h"
#include "server/dd/index_scan.h"
#include "server/dd/primary_care_gaps.h"
#include "server/dd/procedure.h"
#include "server/dd/unique_keys.h"
#include "server/dd/upper.h"
#include "server/dd/value_check.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"

namespace zepa::dd {
namespace {

struct Value {
  const Field* field;
  std::string text;                               // the checked internal value; empty to delete it
  std::optional<std::vector<std::string>> lines;  // word-processing text
};

// One entry the filing touches.
struct Target {
  const FileDef* file;
  Iens iens;  // as sent
  std::vector<Value> values;
  bool delete_entry = false;
  std::optional<FileLocation> location;  // once its parents are known
  std::string ien;                       // its number, once known
};

class Filing {
 public:
  Filing(DdContext& ctx, store::Globals& globals) : ctx_(ctx), globals_(globals) {}

  void Read(const Request& request);
  void Take(const std::vector<FilingValue>& values);
  void Check(bool lock);
  Lines Apply();

 private:
  Target& TargetFor(const FileDef& file, const Iens& iens);
  void Fail(DdError e) { problems_.push_back(std::move(e)); }
  bool Resolve(Target& t);
  bool ParentsExist(const Target& t) const;
  long long FirstFreeNumber(const Target& t);
  std::string NewEntryNumber(const Target& t, const std::string& placeholder);
  void Write(Target& t);
  void SetPieces(const store::GlobalRef& node, const std::vector<const Value*>& values, bool fresh);
  RecordView View(const Target& t) const {
    return RecordView(*ctx_.dd, globals_, *t.location, t.ien, ctx_.Today());
  }

  DdContext& ctx_;
  store::Globals& globals_;
  std::vector<Target> targets_;
  std::map<std::string, std::string> requested_;  // placeholder "+k" -> entry number
  std::map<std::string, std::string> assigned_;   // placeholder "+k" -> entry number
  std::map<std::string, const FileDef*> placeholder_file_;
  PrimaryCareGapChanges gap_changes_;
  std::vector<DdError> problems_;
};

Target& Filing::TargetFor(const FileDef& file, const Iens& iens) {
  for (Target& t : targets_)
    if (t.file == &file && t.iens.parts == iens.parts) return t;
  targets_.push_back({.file = &file,
                      .iens = iens,
                      .values = {},
                      .delete_entry = false,
                      .location = {},
                      .ien = {}});
  return targets_.back();
}

void Filing::Read(const Request& request) {
  std::map<std::string, std::map<std::vector<std::string>, std::string, Request::Collation>> text;
  std::vector<std::pair<std::string, std::string>> lines;
  for (const auto& [subs, value] : request.entries()) {
    if (subs.size() == 2 && subs[0] == "IENs" && IsWholeNumber(value)) {
      // The key is the placeholder's number, "1" for "+1" (a "+" is taken as well).
      requested_["+" + subs[1].substr(subs[1].starts_with('+') ? 1 : 0)] = value;
    } else if (subs.size() == 1 && IsEntryNumber(subs[0])) {
      lines.emplace_back(subs[0], value);
    } else if (subs.size() == 2 && IsEntryNumber(subs[0]) && IsEntryNumber(subs[1])) {
      text[subs[0]][{subs[1]}] = value;
    } else {
      throw Refusal(errors::BadParameter("filing data", Join(subs, ",") + "=" + value));
    }
  }
  if (lines.empty()) throw Refusal(errors::BadParameter("filing data", ""));
  std::vector<FilingValue> values;
  values.reserve(lines.size());
  for (const auto& [n, line] : lines) {
    std::vector<std::string> p = Pieces(line, "^");
    if (p.size() < 4) throw Refusal(errors::BadParameter("filing line " + n, line));
    FilingValue v{.file = p[0],
                  .field = p[1],
                  .iens = p[2],
                  .value = line.substr(p[0].size() + p[1].size() + p[2].size() + 3),
                  .text = std::nullopt};
    if (v.value == "DDRROOT(" + n + ")") {
      v.text.emplace();
      for (const auto& [k, l] : text[n]) v.text->push_back(l);
    }
    values.push_back(std::move(v));
  }
  Take(values);
  for (const auto& [placeholder, ien] : requested_) {
    auto file = placeholder_file_.find(placeholder);
    if (file == placeholder_file_.end())
      throw Refusal(errors::BadParameter("entry number request", placeholder));
    // The last number would leave the next one outside the range.
    if (!IsEntryNumber(ien) || std::stoll(ien) >= kLastEntryNumber)
      throw Refusal(errors::EntryNumberTooLarge(file->second->number, placeholder, ien));
  }
}

void Filing::Take(const std::vector<FilingValue>& values) {
  ValueContext context{*ctx_.dd, globals_, ctx_.Today(), false};  // filing wants internal values
  for (const FilingValue& given : values) {
    const std::string& value = given.value;
    const FileDef* file = ctx_.dd->Find(given.file);
    if (!file) throw Refusal(errors::NoSuchFile(given.file));
    auto iens = Iens::Parse(given.iens);
    if (!iens || static_cast<int>(iens->parts.size()) != ctx_.dd->Depth(*file) + 1)
      throw Refusal(errors::BadParameter("IENS", given.iens));
    for (const std::string& part : iens->parts)
      if (IsPlaceholder(part)) {
        const FileDef* owner = file;
        for (size_t i = 0; iens->parts[i] != part; ++i) owner = ctx_.dd->ParentOf(*owner);
        auto [it, fresh] = placeholder_file_.emplace(part, owner);
        if (!fresh && it->second != owner) throw Refusal(errors::BadParameter("IENS", given.iens));
      }
    const Field* field = file->FindField(given.field);
    if (!field) {
      Fail(errors::NoSuchField(file->number, given.field));
      continue;
    }
    std::string why = file->filed_by_procedures
                          ? "the entries of " + file->name + " are changed only by its procedures"
                          : WhyNotEditable(*field);
    if (!why.empty()) {
      Fail(errors::NotEditable(file->number, field->number, field->name, why));
      continue;
    }
    Target& target = TargetFor(*file, *iens);
    if (field->type == FieldType::WordProcessing) {
      std::vector<std::string> wp;
      if (given.text)
        wp = *given.text;
      else if (!value.empty() && value != "@")
        wp.push_back(value);
      // A memo emptied by the user sends one empty line.
      if (wp.size() == 1 && wp.front().empty()) wp.clear();
      auto bad = std::find_if(wp.begin(), wp.end(), HasControlCharacter);
      if (bad != wp.end()) {
        Fail(errors::InvalidValue(file->number, iens->Text(), field->number, field->name, *bad,
                                  kNoControlCharacters));
        continue;
      }
      target.values.push_back({field, "", std::move(wp)});
      continue;
    }
    if (value == "@" && field->number == ".01") {
      target.delete_entry = true;
      continue;
    }
    if (value.empty() || value == "@") {
      target.values.push_back({field, "", std::nullopt});
      continue;
    }
    CheckedValue checked = CheckInternal(context, *field, value);
    if (!checked.ok()) {
      Fail(errors::InvalidValue(file->number, iens->Text(), field->number, field->name, value,
                                checked.problem));
      continue;
    }
    target.values.push_back({field, checked.internal, std::nullopt});
  }
}

bool Filing::Resolve(Target& t) {
  std::vector<std::string> parents;
  for (size_t i = 1; i < t.iens.parts.size(); ++i) {
    const std::string& part = t.iens.parts[i];
    if (!IsPlaceholder(part)) {
      parents.push_back(part);
      continue;
    }
    auto it = assigned_.find(part);
    if (it == assigned_.end()) {
      Fail(errors::BadParameter("IENS", t.iens.Text()));
      return false;
    }
    parents.push_back(it->second);
  }
  t.location = Locate(*ctx_.dd, *t.file, parents);
  return t.location.has_value();
}

bool Filing::ParentsExist(const Target& t) const {
  // Parents given by number must be there; new parents are made by this filing.
  const FileDef* file = t.file;
  for (size_t i = 1; i < t.iens.parts.size(); ++i) {
    file = ctx_.dd->ParentOf(*file);
    if (IsPlaceholder(t.iens.parts[i])) continue;
    std::vector<std::string> above(t.iens.parts.begin() + i + 1, t.iens.parts.end());
    for (const std::string& a : above)
      if (IsPlaceholder(a)) return true;
    auto where = Locate(*ctx_.dd, *file, above);
    if (!where || globals_.Data(where->root.Child(t.iens.parts[i])) == 0) return false;
  }
  return true;
}

// True when the filing gives the entry a value stored on `node`.
bool WritesNode(const Target& t, std::string_view node) {
  return std::any_of(t.values.begin(), t.values.end(), [&](const Value& v) {
    return !v.lines && !v.text.empty() && v.field->node == node;
  });
}

// An entry number as a count: 0 for none, and the last one for any number past it, so that a
// stray node beyond the range can only make the numbers look used up.
long long Counted(const std::string& number) {
  if (!IsWholeNumber(number)) return 0;
  return IsEntryNumber(number) ? std::stoll(number) : kLastEntryNumber;
}

long long Filing::FirstFreeNumber(const Target& t) {
  long long expected = 1;
  EntryNumbers(globals_, t.location->root, false, std::nullopt, [&](const std::string& ien) {
    if (std::stoll(ien) != expected) return false;
    ++expected;
    return true;
  });
  if (expected > kLastEntryNumber) throw Refusal(errors::FileFull(t.file->number));
  return expected;
}

std::string Filing::NewEntryNumber(const Target& t, const std::string& placeholder) {
  const store::GlobalRef& root = t.location->root;
  std::string highest;
  EntryNumbers(globals_, root, true, std::nullopt, [&](const std::string& ien) {
    highest = ien;
    return false;
  });
  store::GlobalRef header = root.Child("0");
  std::string head = globals_.Get(header).value_or(t.file->name + "^" + t.file->number);
  // The next number follows the highest given so far; once that would leave the range, the
  // lowest free number is given instead and the header stays as it is.
  long long next = std::max(Counted(highest), Counted(Piece(head, "^", 3))) + 1;
  bool past_the_end = next > kLastEntryNumber;
  if (past_the_end) next = FirstFreeNumber(t);
  std::string ien = std::to_string(next);
  if (auto asked = requested_.find(placeholder); asked != requested_.end()) {
    ien = asked->second;
    if (globals_.Data(root.Child(ien)) != 0)
      throw Refusal(errors::EntryNumberTaken(t.file->number, placeholder, ien));
    if (std::stoll(ien) < next) return ien;
  }
  if (past_the_end) return ien;
  std::vector<std::string> p = Pieces(head, "^");
  p.resize(std::max<size_t>(p.size(), 3));
  p[2] = ien;
  globals_.Set(header, Join(p, "^"));
  return ien;
}

void Filing::Check(bool lock) {
  for (Target& t : targets_) {
    const FileDef& f = *t.file;
    if (!f.edit_key.empty() && !ctx_.Holds(f.edit_key))
      Fail(errors::KeyRequired(f.number, f.edit_key, "change entries of " + f.name));
    bool is_new = IsPlaceholder(t.iens.parts.front());
    if (is_new && t.delete_entry) Fail(errors::BadParameter("IENS", t.iens.Text()));
    if (t.delete_entry && !t.values.empty())
      Fail(errors::BadParameter("filing data",
                                "entry " + t.iens.Text() + " both deleted and changed"));
    if (!ParentsExist(t)) {
      Fail(errors::NoSuchEntry(f.number, t.iens.Text()));
      continue;
    }
    if (is_new) continue;
    Resolve(t);
    t.ien = t.iens.parts.front();
    RecordView record = View(t);
    if (!record.Exists()) {
      Fail(errors::NoSuchEntry(f.number, t.iens.Text()));
      continue;
    }
    bool deletes = t.delete_entry;
    for (const Value& v : t.values) {
      bool removes = v.lines ? v.lines->empty() : v.text.empty();
      bool had = v.lines ? !record.Text(*v.field).empty() : !record.Internal(*v.field).empty();
      // Emptying a filled field, with "@" or an empty value, deletes its value.
      if (removes && had) deletes = true;
      if (removes && v.field->required)
        Fail(errors::RequiredDeleted(f.number, t.iens.Text(), v.field->number, v.field->name));
    }
    if (deletes && !ctx_.Holds(kDeleteKey))
      Fail(errors::KeyRequired(f.number, kDeleteKey, "delete data from " + f.name));
    if (lock && ctx_.caller.locks) {
      // Windows lock the top-level entry they edit, which covers its subentries.
      const FileDef* top = &f;
      while (ctx_.dd->ParentOf(*top)) top = ctx_.dd->ParentOf(*top);
      std::string top_ien = t.location->parents.empty() ? t.ien : t.location->parents.back();
      if (!ctx_.caller.locks->FreeOfOthers(TopLevelRoot(*ctx_.dd, top->number).Child(top_ien)))
        Fail(errors::Locked(f.number, t.iens.Text()));
    }
  }
  if (!problems_.empty()) throw Refusal(problems_);
}

void Filing::SetPieces(const store::GlobalRef& node, const std::vector<const Value*>& values,
                       bool fresh) {
  std::vector<std::string> p;
  if (!fresh) p = Pieces(globals_.Get(node).value_or(""), "^");
  for (const Value* v : values) {
    int piece = v->field->piece;
    if (static_cast<int>(p.size()) < piece) p.resize(piece);
    p[piece - 1] = v->text;
  }
  while (!p.empty() && p.back().empty()) p.pop_back();
  if (p.empty())
    globals_.Kill(node);
  else
    globals_.Set(node, Join(p, "^"));
}

void Filing::Write(Target& t) {
  // A new entry's number was free: nothing is stored under it but the mark, so nothing is read.
  const bool fresh = IsPlaceholder(t.iens.parts.front());
  std::vector<IndexNode> before;
  AssignmentPart was;
  if (!fresh) {
    RecordView old = View(t);
    before = IndexNodes(old);
    was = PartOf(old);
  }
  store::GlobalRef entry = t.location->root.Child(t.ien);
  if (t.delete_entry) {
    for (const IndexNode& n : before) globals_.Kill(n.ref);
    globals_.Kill(entry);
    gap_changes_.Note(*t.file, was, {});
    return;
  }
  // The pieces of one node are set together: the node is read and written once.
  std::vector<std::pair<std::string, std::vector<const Value*>>> pieces;
  for (const Value& v : t.values) {
    store::GlobalRef node = entry.Child(v.field->node);
    if (v.lines) {
      globals_.Kill(node);
      for (size_t i = 0; i < v.lines->size(); ++i)
        globals_.Set(node.Child(std::to_string(i + 1)).Child("0"), (*v.lines)[i]);
      continue;
    }
    auto same = std::find_if(pieces.begin(), pieces.end(),
                             [&](const auto& p) { return p.first == v.field->node; });
    if (same == pieces.end()) same = pieces.insert(pieces.end(), {v.field->node, {}});
    same->second.push_back(&v);
  }
  for (const auto& [node, values] : pieces) SetPieces(entry.Child(node), values, fresh);
  RecordView written = View(t);
  if (fresh)
    for (const Field& f : t.file->fields)
      if (f.required && written.Internal(f).empty() &&
          (f.type != FieldType::WordProcessing || written.Text(f).empty()))
        problems_.push_back(
            errors::RequiredMissing(t.file->number, t.iens.Text(), f.number, f.name));
  std::vector<IndexNode> after = IndexNodes(written);
  gap_changes_.Note(*t.file, was, PartOf(written));
  for (const IndexNode& n : before)
    if (std::find(after.begin(), after.end(), n) == after.end()) globals_.Kill(n.ref);
  for (const IndexNode& n : after) {
    if (std::find(before.begin(), before.end(), n) != before.end()) continue;
    if (HeldByAnother(globals_, n, t.ien)) {
      problems_.push_back(errors::Duplicate(t.file->number, t.iens.Text(), *n.xref));
      continue;
    }
    globals_.Set(n.ref, n.value);
  }
}

Lines Filing::Apply() {
  // Parents first, so that a new subentry's parent has its number.
  std::stable_sort(targets_.begin(), targets_.end(), [](const Target& a, const Target& b) {
    return a.iens.parts.size() < b.iens.parts.size();
  });
  for (Target& t : targets_) {
    const std::string& own = t.iens.parts.front();
    std::optional<store::GlobalRef> mark;
    if (IsPlaceholder(own)) {
      if (!Resolve(t)) throw Refusal(problems_);
      t.ien = NewEntryNumber(t, own);
      assigned_[own] = t.ien;
      // A new entry is marked at once, so a second placeholder cannot take its number; one
      // given a value on its .01 node has that node written before the next is numbered.
      const std::string& node = t.file->FindField(".01")->node;
      if (!WritesNode(t, node)) {
        mark = t.location->root.Child(t.ien).Child(node);
        globals_.Set(*mark, "");
      }
    }
    Write(t);
    if (mark && globals_.Get(*mark) == std::optional<std::string>("")) globals_.Kill(*mark);
  }
  // The rules that span entries are judged on the whole filing, once everything is written.
  const std::string today = InternalDate(ctx_.Today());
  for (Target& t : targets_) {
    if (t.delete_entry) continue;
    EntryChange change{IsPlaceholder(t.iens.parts.front()), {}};
    for (const Value& v : t.values) change.fields.push_back(v.field->number);
    for (DdError& e : AssignmentProblems(View(t), change, today, ctx_.activity))
      problems_.push_back(std::move(e));
  }
  if (!problems_.empty()) throw Refusal(problems_);
  gap_changes_.Keep(globals_, *ctx_.dd, ctx_.Today());
  Lines out = {"[Data]"};
  std::vector<std::pair<long long, std::string>> numbered;
  for (const auto& [placeholder, ien] : assigned_)
    numbered.emplace_back(std::stoll(placeholder.substr(1)), placeholder + ",^" + ien);
  std::sort(numbered.begin(), numbered.end());
  for (auto& [k, line] : numbered) out.push_back(std::move(line));
  return out;
}

}  // namespace

Lines Filer(DdContext& ctx, const std::string& mode, const wire::Param& list,
            const std::string& flags) {
  return Answer([&] {
    std::string m = Upper(mode);
    if (m != "ADD" && m != "EDIT") throw Refusal(errors::BadParameter("filing mode", mode));
    if (!flags.empty() && flags != "K") throw Refusal(errors::BadParameter("flags", flags));
    Request request(list);
    store::Globals globals(ctx.connection);
    store::Transaction transaction(ctx.connection);
    Filing filing(ctx, globals);
    filing.Read(request);
    filing.Check(flags == "K");
    Lines out = filing.Apply();
    transaction.Commit();
    return out;
  });
}

Lines FileValues(DdContext& ctx, const std::vector<FilingValue>& values, bool lock) {
  return Answer([&] {
    if (values.empty()) throw Refusal(errors::BadParameter("filing data", ""));
    store::Globals globals(ctx.connection);
    store::Transaction transaction(ctx.connection);
    Filing filing(ctx, globals);
    filing.Take(values);
    filing.Check(lock);
    Lines out = filing.Apply();
    transaction.Commit();
    return out;
  });
}

}  // namespace zepa::dd
