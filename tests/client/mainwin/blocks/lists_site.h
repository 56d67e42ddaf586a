// The tests' site: a fresh zepa-server seeded with `--seed lists` (the fixture plus "ZZ LIST
// TEAM", "ZZ LIST POSITION" and patients assigned to both), ZEPA,ADMIN signed on with the
// application context, a recording shell, and the controls of a bulk window.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "client/mainwin/blocks/patient_list_box.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"

namespace zepa::test {

class ListsSite : public ServerFixture {
 public:
  // `serverArgs` are further options for the server.
  explicit ListsSite(int patients, std::vector<std::string> serverArgs = {});
  ~ListsSite();

  RecordingShell& shell() { return *shell_; }
  // The entry number of the entry named `name` in `file`; throws when there is none.
  QString Ien(const QString& file, const QString& name);
  // Forgets what the scripted seam and the shell have shown so far.
  void ForgetShown();

 private:
  std::unique_ptr<RecordingShell> shell_;
};

// The list boxes, count label and "&Next Block" button of a bulk window.
struct BulkControls {
  mainwin::TPatientListBox SrcList, DstList;
  QLabel lblCount;
  QPushButton cmdMore{QStringLiteral("&Next Block")};
};

}  // namespace zepa::test
