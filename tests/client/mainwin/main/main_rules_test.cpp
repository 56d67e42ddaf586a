// The main window's rules that need no window: command line, window size, memory check, the
// about box's texts, the plain words for broker errors and the preferences file.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "client/broker/broker_error.h"
#include "client/mainwin/helpers/call_warning.h"
#include "client/mainwin/main/about_box.h"
#include "client/mainwin/main/broker_explanation.h"
#include "client/mainwin/main/command_line.h"
#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/memory_check.h"
#include "client/mainwin/main/preferences.h"
#include "client/mainwin/main/version_info.h"
#include "client/mainwin/main/window_size.h"
#include "client/session/convert_error.h"

using zepa::mainwin::ClientVersion;
using zepa::mainwin::EInsufficientMemory;
using zepa::mainwin::EnoughMemory;
using zepa::mainwin::ExceptionText;
using zepa::mainwin::KilobytesText;
using zepa::mainwin::MainWindowSize;
using zepa::mainwin::MainWindowSizeFor;
using zepa::mainwin::MemoryStatus;
using zepa::mainwin::ParseServerArgs;
using zepa::mainwin::PlainExplanation;
using zepa::mainwin::PlatformText;
using zepa::mainwin::PreferencesFile;
using zepa::mainwin::ServerArgs;
using zepa::mainwin::ServerPatch;
using zepa::mainwin::TPreferences;
using zepa::mainwin::VersionText;
using zepa::session::EConvertError;

// Names are matched whole and without regard to case: "SERV" is neither "S" nor "SERVER" and is
// ignored, as is "S" without an equals sign. The value ends at a second equals sign, so
// "s=host=ignored" gives "host" and "p=1=2" gives "1".
TEST(CommandLine, ServerAndPortByShortOrLongNameInAnyCase) {
  struct Case {
    QStringList args;
    QString server, port;
  };
  const Case cases[] = {
      {{"S=orvik.example", "P=9250"}, "orvik.example", "9250"},
      {{"server=host", "Port=9300"}, "host", "9300"},
      {{"s=host=ignored", "p=1=2"}, "host", "1"},
      {{"S=host"}, "host", ""},
      {{"PORT=9250", "debug", "X=1"}, "", "9250"},
      {{"SERV=host", "S"}, "", ""},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    const ServerArgs args = ParseServerArgs(c.args);
    // The joined arguments are printed on failure, because the loop itself does not say which case
    // failed.
    EXPECT_EQ(args.server, c.server) << c.args.join(' ').toStdString();
    EXPECT_EQ(args.port, c.port) << c.args.join(' ').toStdString();
    // complete() needs both parts; with one missing it must be false.
    EXPECT_EQ(args.complete(), !c.server.isEmpty() && !c.port.isEmpty());
  }
}

TEST(WindowSize, SmallScreensMaximiseOthersTakeSevenEighthsByNineTenths) {
  // A width of 640 is still small; one pixel more takes the computed size.
  EXPECT_TRUE(MainWindowSizeFor({640, 480}).maximised);
  const MainWindowSize at641 = MainWindowSizeFor({641, 480});
  EXPECT_FALSE(at641.maximised);
  // 641 * 7 / 8 = 560.875, cut to 560, and 480 * 9 / 10 = 432. Fractions are dropped, not rounded.
  EXPECT_EQ(at641.size, QSize(560, 432));
  const MainWindowSize xga = MainWindowSizeFor({1024, 768});
  EXPECT_FALSE(xga.maximised);
  EXPECT_EQ(xga.size, QSize(896, 684));
}

// The status holds the physical memory, an optional address-space limit and the amount in use. The
// first two cases sit on either side of the physical minimum, 4096000; the rest meet it easily and
// test the address space.
TEST(MemoryCheck, PhysicalMemoryAndFortyPerCentOfTheAddressSpace) {
  struct Case {
    MemoryStatus status;
    bool enough;
  };
  // The unsigned 64-bit literal keeps products such as 12 * GB from overflowing. With a limit of
  // 10 GB and 6 GB in use, 4 GB or exactly 40 per cent is left; one byte more in use fails. With
  // 12 GB in use, an unchecked unsigned subtraction would wrap round to a huge remainder.
  const std::uint64_t GB = 1ull << 30;
  const Case cases[] = {
      {{4095999, std::nullopt, 0}, false},
      {{4096000, std::nullopt, 100 * GB}, true},  // no address-space limit
      {{8 * GB, 10 * GB, 6 * GB}, true},          // exactly 40 per cent left
      {{8 * GB, 10 * GB, 6 * GB + 1}, false},
      {{8 * GB, 10 * GB, 12 * GB}, false},  // more in use than the limit
  };
  for (const Case& c : cases) EXPECT_EQ(EnoughMemory(c.status), c.enough);
  // The form without an argument takes its figures from the running process instead of a table.
  EXPECT_TRUE(EnoughMemory());  // this test process
}

TEST(AboutBox, TextsOfPlatformMemoryAndVersion) {
  // One comma is set, before the last three digits, so the millions are not separated: 16384512
  // becomes "16384,512". A number of three digits gets none.
  EXPECT_EQ(KilobytesText(16384512), QString("16384,512 KB"));
  EXPECT_EQ(KilobytesText(999), QString("999 KB"));
  EXPECT_EQ(KilobytesText(1000), QString("1,000 KB"));
  EXPECT_TRUE(PlatformText().contains(QRegularExpression("^Linux v\\d+\\.\\d+$")))
      << PlatformText().toStdString();
  // The version check sends these; zepa-server serves them by default.
  EXPECT_EQ(ClientVersion(), QString("1.2.0.0"));
  EXPECT_EQ(ServerPatch(), QString("SD*5.3*ZEPA"));
  for (const char* key : {"CompanyName", "Comments", "FileDescription", "LegalCopyright",
                          "LegalTrademarks", "OriginalFileName"}) {
    EXPECT_FALSE(VersionText(key).isEmpty()) << key;
    // Each of these texts must be present and at most 20 characters long.
    EXPECT_LE(VersionText(key).size(), 20) << key;
  }
  // An unknown key gives an empty string and no error.
  EXPECT_TRUE(VersionText("Nonsense").isEmpty());
}

TEST(ExceptionText, ClassNameWithoutNamespaceThenTheMessage) {
  const EBrokerError broker = zepa::broker::NetError("connect", 10061);
  EXPECT_EQ(ExceptionText(broker), "EBrokerError\r" + broker.Message());
  EXPECT_EQ(ExceptionText(EConvertError("'x' is not a valid integer value")),
            QString("EConvertError\r'x' is not a valid integer value"));
  // No using-declaration names this function; argument-dependent lookup finds it through the type
  // of its argument, in zepa::mainwin.
  EXPECT_EQ(ExceptionClassName(EInsufficientMemory("low")), QString("EInsufficientMemory"));
}

// Follows one file through three stages: missing, written by hand in mixed case, then changed
// through PreferencesFile. The last stage needs the hand-written spelling to show that saving
// reuses it.
TEST(Preferences, DefaultsThenValuesFoundInAnyCase) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZEPA.INI");
  PreferencesFile file(path);
  // The file does not exist yet, so this returns the built-in values.
  const TPreferences defaults = file.Load();
  EXPECT_TRUE(defaults.toolBar && defaults.teamSelection && defaults.primaryCare);
  EXPECT_EQ(defaults.fontName, QString("Arial"));
  EXPECT_EQ(defaults.fontSize, 9);
  EXPECT_FALSE(defaults.bold || defaults.italic || defaults.color);

  QFile ini(path);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(
      "[General]\ntoolbar=0\nTEAMSELECTION=0\n"
      "[font]\nNAME=Courier New\nsize=10\nstyle=BoldItalic\n"
      "[COLOR]\ncolor=16711680\n");
  // Closing flushes the buffered text to disk; without it, Load might read a file that is still
  // empty.
  ini.close();
  const TPreferences p = file.Load();
  EXPECT_FALSE(p.toolBar);
  EXPECT_FALSE(p.teamSelection);
  // The hand-written file has no such key, so the default stays although its neighbours were read.
  EXPECT_TRUE(p.primaryCare);
  EXPECT_EQ(p.fontName, QString("Courier New"));
  EXPECT_EQ(p.fontSize, 10);
  EXPECT_TRUE(p.bold && p.italic);
  ASSERT_TRUE(p.color);
  // 16711680 is 255 * 65536, which puts 255 in blue and leaves red and green at 0.
  EXPECT_EQ(*p.color, QColor(0, 0, 255));  // blue is the high byte

  // Writes keep the file's spelling, so a key never appears twice.
  file.SaveBool("General", "ToolBar", true);
  // This font is neither bold nor italic, so saving it must also undo the BoldItalic style; the
  // last check reads that back.
  file.SaveFont(QFont("Arial", 12));
  file.EraseSection("Color");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(ini.readAll());
  EXPECT_TRUE(text.contains("toolbar=1")) << text.toStdString();
  EXPECT_FALSE(text.contains("ToolBar")) << text.toStdString();
  EXPECT_TRUE(text.contains("size=12")) << text.toStdString();
  // The search is case-sensitive, and "olor" matches both "Color" and "color", so this catches the
  // key whichever way its first letter is written.
  EXPECT_FALSE(text.contains("olor")) << text.toStdString();
  EXPECT_TRUE(file.Load().toolBar);
  EXPECT_FALSE(file.Load().bold);
}

// The explanation depends on the failing call and on its code. Code 0 means a lost connection
// after "connection lost", but the remote error in the last case, also with 0, gets no
// explanation. The sign-on text is added after a colon when there is one; a failed name lookup
// mentions the host without the port.
TEST(PlainExplanation, SaysWhatABrokerErrorMeans) {
  using zepa::broker::NetError;
  struct Case {
    EBrokerError error;
    QString signonText, said;
  };
  const Case cases[] = {
      {NetError("connect", 10061), "", "The server at zepa1:9250 refused the connection."},
      {NetError("connection lost", 0), "", "The connection to the server at zepa1:9250 was lost."},
      {NetError("send", 10054), "", "The connection to the server at zepa1:9250 was lost."},
      {NetError("receive", 10004), "", "The server at zepa1:9250 did not answer in time."},
      {NetError("connect", 10065), "", "The server at zepa1:9250 cannot be reached."},
      {NetError("gethostbyname", 11001), "", "The server name zepa1 could not be found."},
      {NetError("sign-on", 20004), "Failed to select Division",
       "You were not signed on: Failed to select Division"},
      {NetError("sign-on", 20004), "", "You were not signed on."},
      {EBrokerError("Remote procedure not registered.", "Error Returned", 0, "0"), "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlainExplanation(c.error, "zepa1", 9250, c.signonText), c.said)
        << c.error.Message().toStdString();
}
