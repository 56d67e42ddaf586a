// TFMGets, TFMValidator and TFMFiler: parameters, result reading, filing modes and requests.
#include "client/datadict/data_control.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/validator.h"
#include "client/datadict/wp_text.h"
#include "tests/client/datadict/dd_test_support.h"

using namespace zepa::test;

namespace {

// A bound control without a widget: keeps what it is filled with.
class PlainControl : public TFMDataControl {
 public:
  // The default "12" is stored as "12,". Passing "" gives a control that has no entry until a fill
  // supplies one.
  explicit PlainControl(const char* field, const char* iens = "12") {
    FMField = Q(field);
    SetIENS(Q(iens));
  }
  // Takes the entry from the field as well as its values, so a control that started without an
  // IENS knows its entry after the fill.
  void Fill(const TFMFieldObj& field) override {
    TakeFieldIENS(field);
    StoreFilledValues(field);
  }
  void Commit() override { ++commits; }
  QObject* ControlObject() override { return nullptr; }
  std::optional<QStringList> WordProcessingLines() const override { return wp; }

  int commits = 0;
  // No value means the control is not a word-processing field and its InternalValue is filed. An
  // empty list is different: it is a word-processing field without text, and it is still filed.
  std::optional<QStringList> wp;
};

class GetsTest : public BrokerTest {
 protected:
  GetsTest() {
    gets.setRPCBroker(broker.get());
    gets.FileNumber = Q("404.51");
    gets.SetIENS(Q("12"));
  }
  // Runs the link check and then the parameter building without making a call, and returns the
  // list as subscript and value pairs.
  Entries Built() {
    gets.CheckBrokerLink();
    gets.BuildParams();
    return ListEntries(*broker, 0);
  }
  TFMGets gets;
};

TEST_F(GetsTest, FlagsFollowTheBoundControls) {
  // With no flags and no bound controls the FLAGS node is left out altogether, so OPTIONS moves up
  // to fourth place. That is why the checks below can read FLAGS at index 3.
  gets.GetsFlags = {};
  EXPECT_EQ(Built(), (Entries{{Q("\"FILE\""), Q("404.51")},
                              {Q("\"FIELDS\""), Q(".01;")},
                              {Q("\"IENS\""), Q("12,")},
                              {Q("\"OPTIONS\""), Q("U")}}));
  gets.GetsFlags = gfExternal | gfInternal;
  EXPECT_EQ(Built()[3], (std::pair{Q("\"FLAGS\""), Q("IE")}));
  gets.GetsFlags = gfExternal;
  EXPECT_EQ(Built()[3], (std::pair{Q("\"FLAGS\""), Q("E")}));

  gets.GetsFlags = {};
  gets.GetsOptions = goDDHelp;
  // Binding controls makes the gets ask for both forms, "IE", although GetsFlags is empty. Field
  // .01 is already in the list and is not added twice; 2 is appended.
  PlainControl name(".01"), phone("2");
  name.SetFMGets(&gets);
  phone.SetFMGets(&gets);
  EXPECT_EQ(name.FMFile, Q("404.51"));
  EXPECT_EQ(Built(), (Entries{{Q("\"FILE\""), Q("404.51")},
                              {Q("\"FIELDS\""), Q(".01;2;")},
                              {Q("\"IENS\""), Q("12,")},
                              {Q("\"FLAGS\""), Q("IE")},
                              {Q("\"OPTIONS\""), Q("U?")}}));
  // Unbinding also takes the control's field out of the request.
  phone.SetFMGets(nullptr);
  EXPECT_EQ(gets.FieldNumbers, QStringList{Q(".01")});
  EXPECT_EQ(gets.BoundControls().size(), 1);
}

TEST_F(GetsTest, ReadsFieldsByTheirFlags) {
  // The W header announces three lines, so "[Data]", "[END_diDATA]" and "$$END" are text although
  // they look like markers. The next [END_diDATA] does end the section, and field 6 after it is
  // not read. An IENS without its comma, as in the W header, is completed to "12,".
  gets.ReadData(
      Lines("[BEGIN_diDATA]|404.51^12,^.01^B|ALPHA|123|404.51^12^3^W^3|[Data]|[END_diDATA]|"
            "$$END|404.51^12,^4^BE|OPEN|O|404.51^12,^5^I|7|[END_diDATA]|404.51^12,^6^B|never"));
  ASSERT_EQ(gets.FieldList().size(), 4u);
  const TFMFieldObj& alpha = *gets.FieldObj(Q(".01"));
  EXPECT_EQ(alpha.IENS(), Q("12,"));
  EXPECT_EQ(alpha.ExternalValue, Q("ALPHA"));
  EXPECT_EQ(alpha.InternalValue, Q("123"));
  const TFMFieldObj& memo = *gets.FieldObj(Q("3"));
  EXPECT_EQ(memo.IENS(), Q("12,"));
  EXPECT_EQ(memo.WPText, (QStringList{Q("[Data]"), Q("[END_diDATA]"), Q("$$END")}));
  EXPECT_EQ(gets.FieldObj(Q("4"))->InternalValue, Q("O"));
  EXPECT_EQ(gets.FieldObj(Q("5"))->InternalValue, Q("7"));
  EXPECT_EQ(EntryLine(&gets, 0), Q("404.51^12,^.01^123^ALPHA"));
  // There are four fields, so index 4 is past the end and gives an empty line.
  EXPECT_EQ(EntryLine(&gets, 4), Q(""));
  // Reading again discards the previous fields; a count past the end stops at the last line.
  gets.ReadData(Lines("[BEGIN_diDATA]|404.51^12,^3^W^9|only"));
  ASSERT_EQ(gets.FieldList().size(), 1u);
  EXPECT_EQ(gets.FieldList()[0]->WPText, QStringList{Q("only")});
}

TEST_F(GetsTest, FillAttachesHelpAndClears) {
  PlainControl name(".01", ""), other("9", "");
  name.SetFMGets(&gets);
  other.SetFMGets(&gets);
  // The help for .01 comes second on purpose: help is matched to a control by field number, not by
  // position.
  const QStringList lines = Lines(
      "[BEGIN_diDATA]|404.51^12,^.01^B|ALPHA|123|[END_diDATA]|[BEGIN_diHELP]|"
      "404.51^2^?^1|Phone|404.51^.01^?^2|Team name|3-30 characters|[END_diHELP]");
  gets.ReadData(lines);
  gets.AttachHelp(lines);
  gets.FillControls();
  EXPECT_EQ(name.IENS(), Q("12,"));
  EXPECT_EQ(name.InternalValue, Q("123"));
  EXPECT_EQ(name.FilledExternal, Q("ALPHA"));
  EXPECT_EQ(other.IENS(), Q(""));  // its field was not read
  ASSERT_TRUE(name.HelpObject);
  EXPECT_EQ(name.HelpObject->HelpLines, (QStringList{Q("Team name"), Q("3-30 characters")}));
  EXPECT_FALSE(other.HelpObject);
  // Empties the stored values and points both controls at the new entry, including the one whose
  // field was not read.
  gets.PrepareNew(Q("+1"));
  EXPECT_EQ(name.InternalValue, Q(""));
  EXPECT_EQ(name.IENS(), Q("+1,"));
  EXPECT_EQ(other.IENS(), Q("+1,"));
}

class ValidatorTest : public BrokerTest {};

TEST_F(ValidatorTest, SubscriptsAndData) {
  TFMValidator validator;
  validator.setRPCBroker(broker.get());
  validator.SetIENS(Q("12"));
  EXPECT_EQ(validator.IENS(), Q("12,"));
  validator.Setup(Q("404.51"), Q("+1"), Q(".01"), Q("red"));
  EXPECT_EQ(validator.IENS(), Q("+1"));  // Setup keeps it as given

  // The section ends at the next section's marker, and a caret inside a line is kept as data.
  validator.ReadDataSection(Lines("[Data]|RED^x|RED TEAM|[BEGIN_diERRORS]|1^1|x"));
  EXPECT_EQ(validator.ValidatedData, (QStringList{Q("RED^x"), Q("RED TEAM")}));
  // Each read replaces the earlier result, and a lone "^" is kept as the one data line even though
  // errors follow.
  validator.ReadDataSection(Lines("[Data]|^|[BEGIN_diERRORS]|701^1|The value is not valid."));
  EXPECT_EQ(validator.ValidatedData, QStringList{Q("^")});
  validator.Clear();
  EXPECT_TRUE(validator.ValidatedData.isEmpty());
  EXPECT_TRUE(validator.FileNumber.isEmpty());
}

class FilerTest : public BrokerTest {
 protected:
  FilerTest() { filer.setRPCBroker(broker.get()); }
  void Build() {
    filer.CheckBrokerLink();
    filer.BuildParams();
  }
  TFMFiler filer;
};

TEST_F(FilerTest, FieldDataLinesInOrder) {
  PlainControl name(".01"), memo("3"), empty("4");
  name.FMFile = memo.FMFile = empty.FMFile = Q("404.51");
  name.InternalValue = Q("RED");
  memo.wp = QStringList{Q("line one"), Q("line two")};
  // An empty word-processing field still sends one empty line, the node "3,1" below.
  empty.wp = QStringList{};
  for (auto* c : {&name, &memo, &empty}) c->SetFMFiler(&filer);
  filer.RegisterChange(&name);
  filer.RegisterChange(&memo);
  filer.RegisterChange(&name);  // once only
  filer.RegisterChange(&empty);
  filer.AddFDA(Q("404.43"), Q("+1"), Q(".01"), Q("55"));
  // A node without a file number is dropped and uses up no sequence number.
  filer.AddFDA(Q(""), Q("12"), Q(".02"), Q("skipped"));
  filer.RequestIEN(Q("+1"), Q("500"));
  filer.FilerFlags = ffLock;
  EXPECT_FALSE(filer.NoChanges());
  Build();
  EXPECT_EQ(broker->RemoteProcedure(), Q("DDR FILER"));
  EXPECT_EQ(broker->Param()[0].Kind(), TParamType::literal);
  EXPECT_EQ(broker->Param()[0].Value(), Q("ADD"));
  EXPECT_EQ(broker->Param()[2].Value(), Q(""));  // no lock for an addition
  // Lines are numbered in the order of registration. A word-processing line points to its own
  // number, DDRROOT(2), and its text follows under "2,1" and "2,2". The requested number for "+1"
  // comes last, under "IENs" without the plus sign.
  EXPECT_EQ(ListEntries(*broker, 1), (Entries{{Q("1"), Q("404.51^.01^12,^RED")},
                                              {Q("2"), Q("404.51^3^12,^DDRROOT(2)")},
                                              {Q("2,1"), Q("line one")},
                                              {Q("2,2"), Q("line two")},
                                              {Q("3"), Q("404.51^4^12,^DDRROOT(3)")},
                                              {Q("3,1"), Q("")},
                                              {Q("4"), Q("404.43^.01^+1,^55")},
                                              {Q("\"IENs\",\"1\""), Q("500")}}));
}

// The filer starts in edit mode, and the first "+" entry turns it to ADD. Clear drops the changes
// but not the mode, so the third step files a plain edit as ADD and, despite ffLock, without the
// lock flag.
TEST_F(FilerTest, FilingModeNeverLeavesAdd) {
  PlainControl edit(".01", "12"), added(".01", "+1");
  edit.FMFile = added.FMFile = Q("404.51");
  filer.FilerFlags = ffLock;
  struct Step {
    PlainControl* control;
    const char* mode;
    const char* lock;
  };
  for (const Step& s :
       {Step{&edit, "EDIT", "K"}, Step{&added, "ADD", ""}, Step{&edit, "ADD", ""}}) {
    filer.RegisterChange(s.control);
    Build();
    EXPECT_EQ(broker->Param()[0].Value(), Q(s.mode));
    EXPECT_EQ(broker->Param()[2].Value(), Q(s.lock));
    filer.Clear();
    EXPECT_TRUE(filer.NoChanges());
  }
  EXPECT_EQ(filer.FilingMode(), Q("AddEntry"));
}

TEST_F(FilerTest, RequestsResultsAndRequiredControls) {
  // The key is what follows the first plus sign: "ab+cd+ef" becomes "cd+ef", and "2", which has
  // none, stays as it is.
  filer.RequestIEN(Q("+1"), Q("500"));
  filer.RequestIEN(Q("ab+cd+ef"), Q("7"));
  filer.RequestIEN(Q("2"), Q("8"));
  EXPECT_EQ(filer.RequestedIENs, (QStringList{Q("1^500"), Q("cd+ef^7"), Q("2^8")}));

  // Lines before [Data] and from the error marker on are ignored, so "+3," has no result and its
  // lookup gives an empty string.
  filer.ReadDataSection(Lines("junk|[Data]|+1,^501|+2,^502|[BEGIN_diERRORS]|+3,^503"));
  EXPECT_EQ(filer.ResultKeys, (QStringList{Q("+1,"), Q("+2,")}));
  EXPECT_EQ(filer.NewIEN(Q("+2,")), Q("502"));
  EXPECT_EQ(filer.NewIEN(Q("+3,")), Q(""));

  PlainControl nameless(".01"), named("2"), optional("3");
  nameless.FMRequired = named.FMRequired = true;
  named.SetFMDisplayName(Q("Standard Role"));
  // The binding order puts nameless last, yet it is listed first: changed controls are checked
  // before the other bound ones. It is not listed again, and optional is not listed at all.
  for (auto* c : {&optional, &named, &nameless}) c->SetFMFiler(&filer);
  filer.RegisterChange(&nameless);
  EXPECT_TRUE(filer.CheckRequired());
  ASSERT_EQ(filer.ProblemList().size(), 2);
  EXPECT_EQ(filer.ProblemList()[0].text, Q("<<<none defined>>"));
  EXPECT_EQ(filer.ProblemList()[0].control, &nameless);
  EXPECT_EQ(filer.ProblemList()[1].text, Q("Standard Role"));
  // The check starts a new list each time, so the old problems disappear once the values are
  // filled in.
  named.InternalValue = nameless.InternalValue = Q("x");
  EXPECT_FALSE(filer.CheckRequired());
  EXPECT_TRUE(filer.ProblemList().isEmpty());
}

TEST_F(FilerTest, ControlsLeaveWhenDestroyed) {
  TFMGets gets;
  {
    PlainControl gone(".02");
    gone.FMRequired = true;
    gone.SetFMFiler(&filer);
    gone.SetFMGets(&gets);
    filer.RegisterChange(&gone);
    filer.CheckRequired();
    EXPECT_EQ(filer.ProblemList().size(), 1);
  }
  EXPECT_TRUE(filer.BoundControls().isEmpty());
  EXPECT_TRUE(filer.ChangedControls().isEmpty());
  EXPECT_TRUE(filer.ProblemList().isEmpty());
  EXPECT_TRUE(gets.BoundControls().isEmpty());
  EXPECT_EQ(gets.FieldNumbers, QStringList{Q(".01")});
}

TEST(WrappedMemo, JoinsLinesIntoParagraphs) {
  // A line with its own leading space gets no second one when joined. Empty lines and lines of one
  // space both count as blank: one between texts gives two line breaks, two of them three, while
  // an empty first line gives just one. Text after a blank line keeps its joining space.
  const std::vector<std::pair<QStringList, const char*>> cases = {
      {{Q("one"), Q("two")}, "one two"},
      {{Q("one"), Q(" indented")}, "one indented"},
      {{Q("one"), Q(""), Q("two")}, "one\r\n\r\n two"},
      {{Q("one"), Q(""), Q(""), Q(" "), Q("two")}, "one\r\n\r\n\r\n\r\n\r\n two"},
      {{Q("one"), Q(" "), Q(" "), Q("two")}, "one\r\n\r\n\r\n two"},
      {{Q(""), Q("one")}, "\r\n one"},
      {{}, ""},
  };
  for (const auto& [lines, text] : cases)
    EXPECT_EQ(zepa::datadict::JoinWrappedLines(lines), Q(text)) << text;
}

}  // namespace
