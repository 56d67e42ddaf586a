/*
 * Brings up a server with the list data for the window tests: the patient count goes in as the
 * seed number, then sign-on comes before the shell, which is built on the same broker. Tests look
 * up entry numbers by exact name and clear the recorded output between cases.
 */
#include "tests/client/mainwin/blocks/lists_site.h"

#include <stdexcept>

#include "client/datadict/finder.h"

namespace zepa::test {

namespace {

std::vector<std::string> ListsArgs(int patients, std::vector<std::string> more) {
  std::vector<std::string> args = {"--seed", "lists", "--seed-number", std::to_string(patients)};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

}  // namespace

ListsSite::ListsSite(int patients, std::vector<std::string> serverArgs)
    : ServerFixture(ListsArgs(patients, std::move(serverArgs))) {
  signOn();
  shell_ = std::make_unique<RecordingShell>(broker());
}

ListsSite::~ListsSite() = default;

QString ListsSite::Ien(const QString& file, const QString& name) {
  TFMFindOne find;
  find.setRPCBroker(&broker());
  find.FileNumber = file;
  find.Value = name;
  find.FinderFlags = fnfOnlyExact;
  const QString ien = find.FindIEN();
  // Both an empty result and "0" count as not found, so a missing entry stops the test's setup
  // here.
  if (ien.isEmpty() || ien == QLatin1String("0"))
    throw std::runtime_error(("no entry " + name + " in file " + file).toStdString());
  return ien;
}

void ListsSite::ForgetShown() {
  dialogs().messages.clear();
  dialogs().dialogs.clear();
  dialogs().failures.clear();
  shell_->statusMessages.clear();
}

}  // namespace zepa::test
