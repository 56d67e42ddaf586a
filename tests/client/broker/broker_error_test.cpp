// The error message format and the error table.
#include <gtest/gtest.h>

#include "client/broker/broker_error.h"
#include "tests/client/broker/qt_print.h"

using zepa::broker::CodeText;
using zepa::broker::NetError;

// Builds one error from a step name and a socket code, then reads it back through each accessor.
// The message is three lines joined by CRLF, and what() must carry the same text.
TEST(EBrokerError, MessageNamesTheStepAndTheCode) {
  EBrokerError e = NetError("recv", 10054);
  EXPECT_EQ(e.Message(), "Error encountered.\r\nFunction was: recv\r\nError was: WSAECONNRESET");
  EXPECT_STREQ(e.what(), "Error encountered.\r\nFunction was: recv\r\nError was: WSAECONNRESET");
  EXPECT_EQ(e.FunctionText(), "recv");
  EXPECT_EQ(e.ErrorCode(), 10054);
  EXPECT_EQ(e.CodeText(), "WSAECONNRESET");
  // A negative code is stored as 0; 0 has no name, so its text is the plain number.
  EXPECT_EQ(NetError("x", -5).ErrorCode(), 0);
  EXPECT_EQ(NetError("x", -5).CodeText(), "0");
  const std::exception& base = e;
  EXPECT_NE(std::string(base.what()).find("recv"), std::string::npos);
}

// Tests the table from both sides: 11 single codes and the run 10035 to 10071, 48 in all, must
// have a name, while other codes must come back as their own number.
TEST(EBrokerError, SocketNamesCoverExactlyTheListedCodes) {
  // Looks at the prefix only, so a code with another code's name would pass the loop; the exact
  // comparisons at the end pin five of them.
  auto named = [](int code) { return CodeText(code).startsWith("WSA"); };
  std::vector<int> listed = {10004, 10014, 10022, 10024, 10091, 10092,
                             10093, 11001, 11002, 11003, 11004};
  for (int c = 10035; c <= 10071; ++c) listed.push_back(c);
  for (int c : listed) EXPECT_TRUE(named(c)) << c;
  // Mostly the neighbours of listed codes, such as 10034 and 10072 on either side of the run, to
  // catch a range that is one too wide.
  for (int c : {0, 10003, 10005, 10009, 10013, 10023, 10034, 10072, 10090, 10094, 11000, 11005})
    EXPECT_EQ(CodeText(c), QString::number(c));
  EXPECT_EQ(CodeText(10004), "WSAEINTR");
  EXPECT_EQ(CodeText(10061), "WSAECONNREFUSED");
  EXPECT_EQ(CodeText(10040), "WSAEMSGSIZE");
  EXPECT_EQ(CodeText(11001), "WSAHOST_NOT_FOUND");
  EXPECT_EQ(CodeText(11004), "WSANO_DATA");
}

TEST(EBrokerError, BrokerCodesHaveTheirTexts) {
  const std::pair<int, const char*> table[] = {
      {20001, "Insufficient Heap"},
      {20002, "M Error - Use ^XTER"},
      {20004, "Sign-on was not completed."},
      {20005, "BrokerConnections list could not be created"},
      {20006, "RpcVersion cannot be empty.\rDefault is 0 (zero)."},
      {20100,
       "System was out of memory, executable file was corrupt, or relocations were invalid."},
      {20102, "File was not found."},
      {20103, "Path was not found."},
      {20105,
       "Attempt was made to dynamically link to a task, or there was a sharing or "
       "network-protection error."},
      {20106, "Library required separate data segments for each task."},
      {20108, "There was insufficient memory to start the application."},
      {20110, "Windows version was incorrect."},
      {20111,
       "Executable file was invalid. Either it was not a Windows application or there was "
       "an error in the .EXE image."},
      {20112, "Application was designed for a different operating system."},
      {20201, "Remote procedure not registered to application."},
  };
  for (auto [code, text] : table) EXPECT_EQ(CodeText(code), text) << code;
  // Gaps between the listed codes fall back to the number too, so 20003 gives "20003".
  for (int c : {20000, 20003, 20007, 20101, 20200}) EXPECT_EQ(CodeText(c), QString::number(c));
}
