// TFMLister, TFMFinder and TFMFindOne: the parameters they write and the results they read.
#include "client/datadict/lister.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/finder.h"
#include "tests/client/datadict/dd_test_support.h"

using namespace zepa::test;

namespace {

// Each test gets its own lister, bound to the broker that BrokerTest keeps; the lister gets the
// raw pointer, so ownership stays with the fixture. The read tests hand reply text straight to the
// Read methods, and the write tests inspect the broker's parameters, so no test here needs a
// server's answer.
class ListerTest : public BrokerTest {
 protected:
  ListerTest() {
    lister.setObjectName(Q("ltrTeam"));
    lister.setRPCBroker(broker.get());
    lister.FileNumber = Q("404.51");
  }
  // Checks the link, fills the broker's parameters and returns the subscript and value pairs of
  // parameter 0, without making the call itself.
  Entries Built() {
    lister.CheckBrokerLink();
    lister.BuildParams();
    return ListEntries(*broker, 0);
  }
  TFMLister lister;
};

// The expected list is compared whole, so a missing, additional or misplaced subscript fails the
// case.
struct ListerParamCase {
  const char* name;
  std::function<void(TFMLister&)> setup;
  Entries expected;
};

TEST_F(ListerTest, WritesSubscriptsInOrder) {
  const std::vector<ListerParamCase> cases = {
      {"defaults",
       [](TFMLister&) {},
       {{Q("\"FILE\""), Q("404.51")},
        {Q("\"FIELDS\""), Q(".01;")},
        {Q("\"MAX\""), Q("*")},
        {Q("\"OPTIONS\""), Q("")}}},
      {"flags I, B, P in that order",
       [](TFMLister& l) {
         // The flags are combined with backwards first, yet "IBP" is expected: the order is the
         // lister's own. The P comes from ListerOptions, not from ListerFlags.
         l.ListerFlags = lfBackwards | lfInternal;
         l.ListerOptions = loPackedResults;
       },
       {{Q("\"FILE\""), Q("404.51")},
        {Q("\"FIELDS\""), Q(".01;")},
        {Q("\"FLAGS\""), Q("IBP")},
        {Q("\"MAX\""), Q("*")},
        {Q("\"OPTIONS\""), Q("")}}},
      {"identifier and write identifiers give WID once, then IX",
       [](TFMLister& l) {
         // Both the identifier and loReturnWriteIDs call for WID in OPTIONS, which must hold it
         // once: "WIDIX", not "WIDWIDIX". loQuickList shows up as a flag instead.
         l.Identifier = Q("D EN^XYZ");
         l.ListerOptions = loReturnWriteIDs | loReturnIXValues | loQuickList;
       },
       {{Q("\"FILE\""), Q("404.51")},
        {Q("\"FIELDS\""), Q(".01;")},
        {Q("\"FLAGS\""), Q("Q")},
        {Q("\"ID\""), Q("D EN^XYZ")},
        {Q("\"MAX\""), Q("*")},
        {Q("\"OPTIONS\""), Q("WIDIX")}}},
      {"every subscript",
       [](TFMLister& l) {
         // The empty number is dropped and each remaining one ends with a semicolon, giving
         // ".01;2;". With no numbers set, the field list falls back to ".01;".
         l.FieldNumbers = QStringList{Q(".01"), Q(""), Q("2")};
         // SetIENS completes the string with its closing comma, so "12" goes out as "12,".
         l.SetIENS(Q("12"));
         l.Number = Q("20");
         // Only the first partial value is sent.
         l.PartList = QStringList{Q("AL"), Q("ignored")};
         l.Screen = Q("I $P(^(0),U,2)=1");
         l.FMIndex = Q("B");
         l.SentFrom = QStringList{Q("ALPHA")};
         l.SentFromIEN = Q("7");
         l.ListerOptions = loReturnWriteIDs;
       },
       {{Q("\"FILE\""), Q("404.51")},
        {Q("\"FIELDS\""), Q(".01;2;")},
        {Q("\"IENS\""), Q("12,")},
        {Q("\"MAX\""), Q("20")},
        {Q("\"PART\""), Q("AL")},
        {Q("\"SCREEN\""), Q("I $P(^(0),U,2)=1")},
        {Q("\"XREF\""), Q("B")},
        {Q("\"FROM\""), Q("ALPHA")},
        {Q("\"FROM\",\"IEN\""), Q("7")},
        {Q("\"OPTIONS\""), Q("WID")}}},
      {"an empty partial value is still sent",
       [](TFMLister& l) {
         // A cleared Number drops the MAX subscript altogether, whereas the untouched default
         // sends "*".
         l.Number.clear();
         // A list with one null string is not an empty list: it yields PART with an empty value,
         // while the defaults case, with no partial values, has no PART at all.
         l.PartList = QStringList{QString()};
       },
       {{Q("\"FILE\""), Q("404.51")},
        {Q("\"FIELDS\""), Q(".01;")},
        {Q("\"PART\""), Q("")},
        {Q("\"OPTIONS\""), Q("")}}},
  };
  for (const auto& c : cases) {
    // A new lister for each case keeps settings from leaking into the next. The broker is shared,
    // so BuildParams must also replace the earlier entries: the last case expects four after one
    // that wrote ten.
    TFMLister fresh;
    fresh.setRPCBroker(broker.get());
    fresh.FileNumber = Q("404.51");
    c.setup(fresh);
    fresh.CheckBrokerLink();
    fresh.BuildParams();
    EXPECT_EQ(ListEntries(*broker, 0), c.expected) << c.name;
    EXPECT_EQ(broker->RemoteProcedure(), Q("DDR LISTER")) << c.name;
    EXPECT_EQ(broker->Param()[0].Kind(), TParamType::list) << c.name;
  }
}

TEST_F(ListerTest, MissingFileNumberSendsNothing) {
  lister.FileNumber.clear();
  // A marker value: if the missing file number were noticed only after the call had been set up,
  // this name would have been overwritten.
  broker->setRemoteProcedure(Q("XWB IM HERE"));
  try {
    lister.FetchList();
    FAIL() << "no exception";
  } catch (const EMissingProp& e) {
    // The message begins with the component's object name, which tells the user which lister is at
    // fault.
    EXPECT_EQ(e.Message(), Q("ltrTeam File Number is not initialized"));
  }
  EXPECT_EQ(broker->RemoteProcedure(), Q("XWB IM HERE"));
  EXPECT_EQ(broker->Param().Count(), 0);
}

TEST_F(ListerTest, PackedResultWithPagingAndWriteIdentifiers) {
  // The field count decides how a packed line is split. In 12^ALPHA^123^W1^W2 the first piece is
  // the IEN, the next two belong to fields .01 and 2, and what remains becomes write identifiers.
  lister.FieldNumbers = QStringList{Q(".01"), Q("2")};
  lister.DisplayFields = QStringList{Q(".01"), Q("2")};
  lister.ListerOptions = loPackedResults | loReturnWriteIDs;
  lister.SetIENS(Q("3"));
  TFMRecordStrings target;
  lister.ReadPackedResults(Lines("[Misc]|MORE^DELTA^44|[BEGIN_diDATA]|12^ALPHA^123^W1^W2|"
                                 "13^BETA^7|14^GAMMA|[END_diDATA]"),
                           &target);
  EXPECT_TRUE(lister.MoreAvailable);
  // MORE^DELTA^44 supplies both halves of the continuation point: the index value and the IEN to
  // go on from.
  EXPECT_EQ(lister.MoreFrom, QStringList{Q("DELTA")});
  EXPECT_EQ(lister.MoreFromIEN, Q("44"));
  ASSERT_EQ(lister.RecordList.Strings(), (QStringList{Q("12"), Q("13"), Q("14")}));
  // Display fields are joined by four spaces. GAMMA has no second piece, but in packed form the
  // field still exists with an empty value, so the separator remains at the end.
  EXPECT_EQ(target.Strings(), (QStringList{Q("ALPHA    123"), Q("BETA    7"), Q("GAMMA    ")}));
  const TFMRecordObj& alpha = *lister.RecordList.Record(0);
  EXPECT_EQ(target.Record(0).get(), &alpha);  // one record, shared
  EXPECT_EQ(alpha.WriteIDs, (QStringList{Q("W1"), Q("W2")}));
  EXPECT_EQ(alpha.FieldByNumber(Q("2"))->ExternalValue, Q("123"));
  // The record's own IEN goes in front of the lister's IENS: "12," and "3," give "12,3,".
  EXPECT_EQ(alpha.FieldByNumber(Q("2"))->IENS(), Q("12,3,"));
  EXPECT_TRUE(lister.RecordList.Record(1)->WriteIDs.isEmpty());
  // Without lfInternal the values are stored as external only.
  EXPECT_TRUE(alpha.FieldByNumber(Q(".01"))->InternalValue.isEmpty());
}

TEST_F(ListerTest, PackedEdgeCases) {
  // No FieldNumbers are set, so just .01 is expected: X and Y lie beyond the last field and create
  // neither fields nor write identifiers.
  lister.ListerOptions = loPackedResults;
  // Extra pieces without write identifiers are ignored.
  lister.ReadPackedResults(Lines("[BEGIN_diDATA]|12^ALPHA^X^Y|[END_diDATA]"), nullptr);
  ASSERT_EQ(lister.RecordList.Count(), 1);
  EXPECT_TRUE(lister.RecordList.Record(0)->WriteIDs.isEmpty());
  EXPECT_EQ(lister.RecordList.Record(0)->Fields().size(), 1u);
  EXPECT_FALSE(lister.MoreAvailable);
  // No data section: no entries; the internal flag stores internal values.
  lister.RecordList.Clear();
  lister.ReadPackedResults(Lines("[BEGIN_diERRORS]|601^1|x|[END_diERRORS]"), nullptr);
  EXPECT_EQ(lister.RecordList.Count(), 0);
  lister.ListerFlags = lfInternal;
  // The closing marker is absent here; the entry is read all the same.
  lister.ReadPackedResults(Lines("[BEGIN_diDATA]|12^5"), nullptr);
  EXPECT_EQ(lister.RecordList.Record(0)->FieldByNumber(Q(".01"))->InternalValue, Q("5"));
  // With no external value present, the display text falls back to the internal one.
  EXPECT_EQ(lister.DisplayText(*lister.RecordList.Record(0)), Q("5"));
}

TEST_F(ListerTest, UnpackedResult) {
  lister.ListerOptions = loReturnIXValues | loReturnWriteIDs;
  lister.DisplayFields = QStringList{Q(".01"), Q("2")};
  TFMRecordStrings target;
  // The sections are joined in two ways. IENs, index values and field values match by position:
  // entry 12 takes ALPHA and 123, entry 13 takes BETA. Write identifiers match by the IEN in their
  // header, so they may come in another order.
  lister.ReadUnpackedResults(
      Lines("[Misc]|MORE^BETA^13|BEGIN_IENs|12|13|END_IENs|BEGIN_IXVALUES|1|ALPHA|BETA|"
            "END_IXVALUES|BEGIN_IDVALUES|.01;2^2|ALPHA|123|BETA|END_IDVALUES|BEGIN_WIDVALUES|"
            "WID^13^2|w one|w two|OTHER|WID^99^1|lost|WID^12^1|w three|END_WIDVALUES"),
      &target);
  EXPECT_TRUE(lister.MoreAvailable);
  EXPECT_EQ(lister.MoreFromIEN, Q("13"));
  ASSERT_EQ(lister.RecordList.Count(), 2);
  const TFMRecordObj& alpha = *lister.RecordList.Record(0);
  const TFMRecordObj& beta = *lister.RecordList.Record(1);
  EXPECT_EQ(alpha.IXValues, QStringList{Q("ALPHA")});
  EXPECT_EQ(beta.IXValues, QStringList{Q("BETA")});
  // The values end before BETA's second field, so that field is absent and no separator follows,
  // unlike the packed form.
  EXPECT_EQ(target.Strings(), (QStringList{Q("ALPHA    123"), Q("BETA")}));
  // WID^13^2 claims the two lines after it. OTHER is no such header and is passed over, and the
  // line for unknown IEN 99 is dropped; the reader must still reach WID^12^1 after both.
  EXPECT_EQ(alpha.WriteIDs, QStringList{Q("w three")});
  EXPECT_EQ(beta.WriteIDs, (QStringList{Q("w one"), Q("w two")}));
}

TEST_F(ListerTest, FetchMoreSendsWhatTheLastPageReturned) {
  lister.ListerOptions = loPackedResults;
  // Reading a page must reset the old continuation point, or the next request would start from IEN
  // 9.
  lister.MoreFromIEN = Q("9");  // stale: the page below has no paging block
  lister.ReadPackedResults(Lines("[BEGIN_diDATA]|12^ALPHA|[END_diDATA]"), nullptr);
  lister.SentFrom = lister.MoreFrom;
  lister.SentFromIEN = lister.MoreFromIEN;
  // The prefix covers both "FROM" and "FROM","IEN", so neither may be present.
  for (const auto& [subscript, value] : Built())
    EXPECT_FALSE(subscript.startsWith(Q("\"FROM\""))) << subscript.toStdString();
  lister.ReadPackedResults(Lines("[Misc]|MORE^BETA^13|[BEGIN_diDATA]|12^ALPHA"), nullptr);
  lister.SentFrom = lister.MoreFrom;
  lister.SentFromIEN = lister.MoreFromIEN;
  const Entries entries = Built();
  // Positions count from the end because OPTIONS is written last: the start value is third from
  // last and its IEN second from last.
  EXPECT_EQ(entries[entries.size() - 3], (std::pair{Q("\"FROM\""), Q("BETA")}));
  EXPECT_EQ(entries[entries.size() - 2], (std::pair{Q("\"FROM\",\"IEN\""), Q("13")}));
}

TEST_F(ListerTest, CopyFromAndEntryLines) {
  lister.SetIENS(Q("4"));
  lister.ListerFlags = lfInternal;
  lister.ListerOptions = loPackedResults;
  lister.FieldNumbers = QStringList{Q(".01"), Q("2")};
  lister.Number = Q("5");
  lister.Screen = Q("I 1");
  TFMLister copy;
  // The copy takes over the broker pointer along with the search settings, so both listers talk
  // through one broker.
  copy.CopyFrom(lister);
  EXPECT_EQ(copy.FileNumber, Q("404.51"));
  EXPECT_EQ(copy.IENS(), Q("4,"));
  EXPECT_EQ(copy.RPCBroker(), broker.get());
  EXPECT_EQ(copy.FieldNumbers, lister.FieldNumbers);
  EXPECT_EQ(copy.Number, Q("5"));
  EXPECT_EQ(copy.Screen, Q("I 1"));
  EXPECT_EQ(copy.ListerOptions, lister.ListerOptions);

  lister.ReadPackedResults(Lines("[BEGIN_diDATA]|12^A^1|13^B^2|[END_diDATA]"), nullptr);
  // The line is rebuilt from the record as IEN and field values joined by "^". The index starts at
  // 0, and one outside the list gives an empty string.
  EXPECT_EQ(EntryLine(&lister, 1), Q("13^B^2"));
  EXPECT_EQ(EntryLine(&lister, -1), Q(""));
  EXPECT_EQ(EntryLine(&lister, 2), Q(""));
  // Pieces count from 1 with the IEN as the first, so piece 3 is field 2: "1" matches 12^A^1.
  EXPECT_EQ(FindEntryLine(lister, Q("1"), 3), Q("12^A^1"));
  EXPECT_EQ(FindEntryLine(lister, Q("9"), 3), Q(""));
  EXPECT_EQ(lister.FindRecord(Q("13")), lister.RecordList.Record(1));
  EXPECT_EQ(lister.FindRecord(Q("")), nullptr);
}

class FinderTest : public BrokerTest {};

TEST_F(FinderTest, WritesSubscriptsInOrder) {
  TFMFinder finder;
  finder.setRPCBroker(broker.get());
  finder.FileNumber = Q("404.51");
  finder.Value = Q("AL");
  // Given as X, A, Q but written as "AQX", in the finder's fixed order.
  finder.FinderFlags = fnfXactMatch | fnfAllowNumeric | fnfQuickLookup;
  finder.Screen = Q("I 1");
  finder.FMIndex = Q("B");
  finder.Identifier = Q("W 1");
  finder.FinderOptions = foReturnWriteIDs;
  finder.SetIENS(Q("3"));
  finder.Number = Q("10");
  finder.CheckBrokerLink();
  finder.BuildParams();
  EXPECT_EQ(broker->RemoteProcedure(), Q("DDR FINDER"));
  // The order differs from the lister's: here IENS and MAX follow OPTIONS.
  EXPECT_EQ(ListEntries(*broker, 0), (Entries{{Q("\"FILE\""), Q("404.51")},
                                              {Q("\"FIELDS\""), Q(".01;")},
                                              {Q("\"VALUE\""), Q("AL")},
                                              {Q("\"FLAGS\""), Q("AQX")},
                                              {Q("\"SCREEN\""), Q("I 1")},
                                              {Q("\"XREF\""), Q("B")},
                                              {Q("\"ID\""), Q("W 1")},
                                              {Q("\"OPTIONS\""), Q("WID")},
                                              {Q("\"IENS\""), Q("3,")},
                                              {Q("\"MAX\""), Q("10")}}));

  TFMFinder plain;
  plain.setRPCBroker(broker.get());
  plain.FileNumber = Q("200");
  plain.Value = Q("Z");
  plain.CheckBrokerLink();
  plain.BuildParams();
  // Unlike the lister, the finder leaves OPTIONS out when no option is set. The exact match also
  // shows that nothing from the previous finder stays in the shared broker.
  EXPECT_EQ(ListEntries(*broker, 0), (Entries{{Q("\"FILE\""), Q("200")},
                                              {Q("\"FIELDS\""), Q(".01;")},
                                              {Q("\"VALUE\""), Q("Z")},
                                              {Q("\"MAX\""), Q("*")}}));
}

TEST_F(FinderTest, ReadsExternalValuesAndPagingMark) {
  TFMFinder finder;
  finder.DisplayFields = QStringList{Q(".01"), Q("1")};
  TFMRecordStrings target;
  // The header .01;1^2 is followed by two values for each entry, in the order of the IENs: 5 gets
  // ALPHA and RED, 6 gets BETA and BLUE. Reading needs no broker.
  finder.ReadResults(Lines("[Misc]|MORE^X^2|BEGIN_IENs|5|6|END_IENs|BEGIN_IDVALUES|.01;1^2|"
                           "ALPHA|RED|BETA|BLUE|END_IDVALUES"),
                     &target);
  EXPECT_TRUE(finder.MoreAvailable);
  EXPECT_EQ(target.Strings(), (QStringList{Q("ALPHA    RED"), Q("BETA    BLUE")}));
  EXPECT_EQ(finder.FindRecord(Q("6"))->FieldByNumber(Q("1"))->ExternalValue, Q("BLUE"));
}

TEST_F(FinderTest, FindOneSubscripts) {
  TFMFindOne one;
  one.setObjectName(Q("fndTeam"));
  one.setRPCBroker(broker.get());
  one.FileNumber = Q("404.51");
  // File number and broker are set, so the missing Value alone causes this; BuildParams makes the
  // check itself.
  EXPECT_THROW(one.BuildParams(), EMissingProp);
  one.Value = Q("RED TEAM");
  one.FinderFlags = fnfOnlyExact | fnfMultipleIndex;
  one.FMIndex = Q("B");
  one.FindOneOptions = foRecall;
  one.BuildParams();
  EXPECT_EQ(broker->RemoteProcedure(), Q("DDR FIND1"));
  // A single-entry search sends neither FIELDS nor MAX, and its flags too come out in fixed order,
  // "MO".
  EXPECT_EQ(ListEntries(*broker, 0), (Entries{{Q("\"FILE\""), Q("404.51")},
                                              {Q("\"VALUE\""), Q("RED TEAM")},
                                              {Q("\"FLAGS\""), Q("MO")},
                                              {Q("\"XREF\""), Q("B")},
                                              {Q("\"OPTIONS\""), Q("R")}}));
}

}  // namespace
