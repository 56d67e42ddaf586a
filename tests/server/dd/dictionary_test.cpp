/*
 * Checks the built data dictionary against what its users rely on: which files exist, where each
 * field is stored, and which fields an index is made from. The samples are looked up through Find,
 * FindField and FindXref and compared with values written out by hand. The last test feeds damaged
 * copies of the file tables to the constructor, which must refuse them.
 */
#include <gtest/gtest.h>

#include "server/dd/dictionary.h"
#include "server/dd/files/files.h"

namespace zepa::dd {
namespace {

TEST(DictionaryTest, HoldsEveryFileTheWindowsUse) {
  const Dictionary& dd = StandardDictionary();
  for (std::string file :
       {"2",      "2.001",  "3.2",    "3.5",    "3.8",    "4",       "40.7",   "42",
        "44",     "45.7",   "49",     "200",    "403.44", "403.441", "403.46", "403.47",
        "404.42", "404.43", "404.51", "404.52", "404.53", "404.57",  "404.58", "404.59",
        "404.91", "404.92", "404.95", "404.99", "405.4",  "8930"})
    EXPECT_NE(dd.Find(file), nullptr) << file;
  // A root is an open reference ending in a comma, to be completed with subscripts: entry 2 of
  // file 404.57 has its first node at ^SCTM(404.57,2,0).
  EXPECT_EQ(dd.Find("200")->root, "^QZ(200,");
  EXPECT_EQ(dd.Find("404.57")->root, "^SCTM(404.57,");
  // File 2.001 is a subfile: its entries lie inside an entry of file 2, and parent is what ties
  // them together.
  EXPECT_EQ(dd.Find("2.001")->parent, "2");
}

// A stored value is found by node and by piece, counted from 1 between carets. Field .3612 of file
// 2 is the second piece of node ".36". Word-processing text fills a node of its own and computed
// fields are not stored, so both have piece 0.
TEST(DictionaryTest, FieldsAsTheWindowsBindThem) {
  struct Case {
    std::string file, field;
    FieldType type;
    std::string node;
    int piece;
    bool required;
  } cases[] = {
      {"404.51", ".01", FieldType::FreeText, "0", 1, true},
      {"404.51", ".03", FieldType::Pointer, "0", 3, true},
      {"404.51", ".05", FieldType::SetOfCodes, "0", 5, false},
      {"404.51", ".1", FieldType::SetOfCodes, "0", 10, false},
      {"404.51", "50", FieldType::WordProcessing, "50", 0, false},
      {"404.51", "204", FieldType::Computed, "", 0, false},
      {"404.57", ".09", FieldType::Pointer, "0", 9, false},
      {"404.57", "2.04", FieldType::SetOfCodes, "2", 4, false},
      {"404.57", "1", FieldType::WordProcessing, "1", 0, false},
      {"404.52", ".09", FieldType::Numeric, "0", 9, false},
      {"404.42", ".12", FieldType::Date, "0", 12, false},
      {"404.91", "804", FieldType::Pointer, "ZEPA", 4, true},
      {"3.5", "3", FieldType::Pointer, "SUBTYPE", 1, false},
      {"2", ".3612", FieldType::Date, ".36", 2, false},
  };
  const Dictionary& dd = StandardDictionary();
  for (const Case& c : cases) {
    const Field* f = dd.Find(c.file)->FindField(c.field);
    ASSERT_NE(f, nullptr) << c.file << " " << c.field;
    EXPECT_EQ(f->type, c.type) << c.file << " " << c.field;
    EXPECT_EQ(f->node, c.node) << c.file << " " << c.field;
    EXPECT_EQ(f->piece, c.piece) << c.file << " " << c.field;
    EXPECT_EQ(f->required, c.required) << c.file << " " << c.field;
  }
  const Field& name = *dd.Find("404.57")->FindField(".01");
  EXPECT_EQ(name.min_length, 3);
  EXPECT_EQ(name.max_length, 30);
  EXPECT_EQ(dd.Find("404.57")->FindField("2.01")->codes.size(), 3u);
}

// The order of the fields is the order of the subscripts. ATMPOS lists .02 before .01 and so files
// a position under its team and then its name, while APRIMARY goes by name first.
TEST(DictionaryTest, IndexesTheWindowsAndChecksUse) {
  struct Case {
    std::string file, xref;
    std::vector<std::string> fields;
  } cases[] = {
      {"404.57", "B", {".01"}},
      {"404.57", "C", {".02"}},
      {"404.57", "ATMPOS", {".02", ".01"}},
      {"404.57", "APRIMARY", {".01", ".02"}},
      {"404.58", "B", {".01"}},
      {"404.59", "B", {".01"}},
      {"404.52", "B", {".01"}},
      {"404.42", "ATMPT", {".03", ".01"}},
      {"404.43", "B", {".01"}},
      {"404.43", "APTPA", {".02", ".01"}},
      {"404.95", "AC", {".02"}},
      {"404.95", "AD", {".03"}},
      {"8930", "B", {".01"}},
  };
  for (const Case& c : cases) {
    const CrossRef* x = StandardDictionary().Find(c.file)->FindXref(c.xref);
    ASSERT_NE(x, nullptr) << c.file << " " << c.xref;
    EXPECT_EQ(x->fields, c.fields) << c.file << " " << c.xref;
  }
}

TEST(DictionaryTest, RefusesBrokenTables) {
  // Each case starts from a fresh copy of the sound tables and changes only file 404.51, so one
  // defect at a time decides the outcome.
  auto with = [](auto change) {
    std::vector<FileDef> files = files::All();
    for (FileDef& f : files)
      if (f.number == "404.51") change(f);
    return files;
  };
  // In order: a file number used twice, two fields in one place, a place without a piece, a
  // pointer to an unknown file, a pointer to a subfile, an index over a field that does not exist,
  // and a file without its first field.
  std::vector<std::vector<FileDef>> broken = {
      with([](FileDef& f) { f.number = "404.57"; }),
      with([](FileDef& f) { f.fields[1].at = "0;1"; }),
      with([](FileDef& f) { f.fields[1].at = "0"; }),
      with([](FileDef& f) { f.fields[2].points_to = "999"; }),
      with([](FileDef& f) { f.fields[2].points_to = "2.001"; }),
      with([](FileDef& f) { f.xrefs.push_back({.name = "Z", .fields = {".77"}}); }),
      with([](FileDef& f) { f.fields.erase(f.fields.begin()); }),
  };
  // The tables are moved into the constructor, so each case can be used once; the index in the
  // message tells which one was accepted.
  for (size_t i = 0; i < broken.size(); ++i)
    EXPECT_THROW(Dictionary(std::move(broken[i])), std::logic_error) << i;
}

}  // namespace
}  // namespace zepa::dd
