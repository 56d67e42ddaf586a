/*
 * Links the file tables into one dictionary and refuses tables that contradict each other. The
 * constructor indexes the files by number, then works out each file's root and field places and
 * checks its pointers, subfiles and cross-references; lookups afterwards only read what it built.
 * StandardDictionary builds the shared instance on its first call, from the tables less the
 * numbers that LeaveOutFiles has stored in LeftOut, so a list stored after that call has no
 * effect.
 */
#include "server/dd/dictionary.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "common/dd_numbers.h"
#include "server/dd/files/files.h"

namespace zepa::dd {
namespace {

[[noreturn]] void Broken(const FileDef& file, std::string_view what) {
  throw std::logic_error("file " + file.number + ": " + std::string(what));
}

// Splits "node;piece" into the field's node and piece.
void PlaceField(const FileDef& file, Field& f) {
  // A computed field has no place in the store and must have a function instead; its node and
  // piece stay unset.
  if (f.type == FieldType::Computed) {
    if (!f.at.empty() || f.compute == nullptr) Broken(file, "computed field " + f.number);
    return;
  }
  if (f.at.empty()) Broken(file, "field " + f.number + " has no place");
  size_t semi = f.at.find(';');
  bool whole_node = f.type == FieldType::WordProcessing || f.type == FieldType::Multiple;
  // The two conditions must agree: "50" suits a word-processing field or a multiple, "0;1" the
  // other stored types.
  if (whole_node != (semi == std::string::npos)) Broken(file, "place of field " + f.number);
  f.node = f.at.substr(0, semi);
  if (!whole_node) {
    // "0;1" gives node "0" and piece 1. atoi answers 0 when no number follows the semicolon, which
    // the next check refuses.
    f.piece = std::atoi(f.at.c_str() + semi + 1);
    if (f.piece < 1) Broken(file, "piece of field " + f.number);
  }
}

}  // namespace

std::optional<size_t> Dictionary::ServedRootDepth(const store::GlobalRef& ref) const {
  // The length is compared first because std::equal would otherwise read past the end of a
  // reference shorter than the root.
  for (const store::GlobalRef& root : roots_)
    if (root.name == ref.name && ref.subscripts.size() >= root.subscripts.size() &&
        std::equal(root.subscripts.begin(), root.subscripts.end(), ref.subscripts.begin()))
      return root.subscripts.size();
  return std::nullopt;
}

bool FieldNumberLess(std::string_view a, std::string_view b) {
  double x = std::strtod(std::string(a).c_str(), nullptr);
  double y = std::strtod(std::string(b).c_str(), nullptr);
  // Numbers that are equal but written differently, such as ".1" and ".10", are ordered by their
  // text, so they do not count as the same key in a sort.
  return x != y ? x < y : a < b;
}

Dictionary::Dictionary(std::vector<FileDef> files) : files_(std::move(files)) {
  // All numbers are indexed before any file is checked, so a file may name a parent, pointer
  // target or subfile that comes later in the list.
  for (size_t i = 0; i < files_.size(); ++i)
    if (!index_.emplace(files_[i].number, i).second) Broken(files_[i], "defined twice");

  for (FileDef& file : files_) {
    // The test is true when both are empty or both are filled; exactly one must be given.
    if (file.root.empty() == file.parent.empty()) Broken(file, "needs a root or a parent");
    if (!file.root.empty()) {
      file.root_ref = store::ParseGlobalRoot(file.root);
      roots_.push_back(file.root_ref);
    }
    if (!file.parent.empty() && !Find(file.parent)) Broken(file, "unknown parent");
    if (!file.FindField(dd_numbers::kNameField)) Broken(file, "has no field .01");
    std::set<std::string> numbers, places;
    for (Field& f : file.fields) {
      if (!numbers.insert(f.number).second) Broken(file, "field " + f.number + " twice");
      PlaceField(file, f);
      // Needs the node and piece that PlaceField has just set. A whole-node field keeps piece 0,
      // so two of them on node "50" collide as "50;0".
      if (!f.at.empty() && !places.insert(f.node + ";" + std::to_string(f.piece)).second)
        Broken(file, "two fields at " + f.at);
      // A computed field is held to the rules of the type it is shown as, so a computed pointer
      // needs a valid target too.
      FieldType shown = f.type == FieldType::Computed ? f.result : f.type;
      if (shown == FieldType::Pointer && (!Find(f.points_to) || !Find(f.points_to)->parent.empty()))
        Broken(file, "field " + f.number + " points to no top-level file");
      if (shown == FieldType::SetOfCodes && f.codes.empty())
        Broken(file, "field " + f.number + " has no codes");
      if (f.type == FieldType::Multiple) {
        const FileDef* sub = Find(f.subfile);
        if (!sub || sub->parent != file.number) Broken(file, "subfile of field " + f.number);
      }
    }
    for (const CrossRef& x : file.xrefs) {
      if (x.fields.empty()) Broken(file, "cross-reference " + x.name + " has no field");
      if (x.kind == XrefKind::WholeFile && file.parent.empty())
        Broken(file, "whole-file cross-reference " + x.name + " on a top-level file");
      // Index subscripts are stored single values, which these three types do not have.
      for (const std::string& n : x.fields) {
        const Field* f = file.FindField(n);
        if (!f || f->type == FieldType::Computed || f->type == FieldType::WordProcessing ||
            f->type == FieldType::Multiple)
          Broken(file, "cross-reference " + x.name + " on field " + n);
      }
    }
    for (const std::string& n : file.write_ids)
      if (!file.FindField(n)) Broken(file, "write identifier " + n);
  }
  // Checks the link from the other side: a subfile may name a parent that has no multiple for it,
  // and MultipleOf would then answer null for a subfile.
  for (const FileDef& file : files_)
    if (!file.parent.empty() && !MultipleOf(file)) Broken(file, "no multiple holds it");
}

const FileDef* Dictionary::Find(std::string_view number) const {
  auto it = index_.find(number);
  return it == index_.end() ? nullptr : &files_[it->second];
}

const FileDef* Dictionary::ParentOf(const FileDef& subfile) const {
  return subfile.parent.empty() ? nullptr : Find(subfile.parent);
}

const Field* Dictionary::MultipleOf(const FileDef& subfile) const {
  const FileDef* parent = ParentOf(subfile);
  if (!parent) return nullptr;
  for (const Field& f : parent->fields)
    if (f.type == FieldType::Multiple && f.subfile == subfile.number) return &f;
  return nullptr;
}

int Dictionary::Depth(const FileDef& file) const {
  int depth = 0;
  for (const FileDef* f = ParentOf(file); f; f = ParentOf(*f)) ++depth;
  return depth;
}

namespace {

// A function's static exists from its first use, whatever the order in which other statics are set
// up.
std::vector<std::string>& LeftOut() {
  static std::vector<std::string> numbers;
  return numbers;
}

}  // namespace

const Dictionary& StandardDictionary() {
  static const Dictionary dictionary([] {
    std::vector<FileDef> files = files::All();
    std::erase_if(files, [](const FileDef& f) {
      return std::find(LeftOut().begin(), LeftOut().end(), f.number) != LeftOut().end();
    });
    return files;
  }());
  return dictionary;
}

bool LeaveOutFiles(const std::vector<std::string>& numbers) {
  const std::vector<FileDef> files = files::All();
  for (const std::string& n : numbers) {
    auto file =
        std::find_if(files.begin(), files.end(), [&](const FileDef& f) { return f.number == n; });
    if (file == files.end() || !file->parent.empty()) return false;
    // A file's pointers to itself do not count, but those from another file do, even when that
    // file is in the list as well.
    for (const FileDef& f : files)
      for (const Field& field : f.fields)
        if (f.number != n && (field.points_to == n || field.subfile == n)) return false;
  }
  // Stored only once every number has passed; it replaces an earlier list and does not add to it.
  LeftOut() = numbers;
  return true;
}

}  // namespace zepa::dd
