// The window tests' server: a fresh zepa-server, ZEPA,ADMIN signed on with the application
// context, the data-dictionary window hooks installed, and a way to add entries through the
// filer.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include "client/datadict/value_objects.h"
#include "tests/support/qt/server_fixture.h"

namespace zepa::test {

// Runs a setup step; the text of the exception it raised, or nothing.
template <class Step>
QString Raised(Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

using FieldValues = std::vector<std::pair<QString, QString>>;

class DataDictServer : public ServerFixture {
 public:
  DataDictServer();

  // Adds an entry with the given internal values (a word-processing field as its lines) and
  // returns its IEN; throws std::runtime_error with the server's errors when it is refused.
  QString Add(const QString& file, const FieldValues& values,
              const std::vector<std::pair<QString, QStringList>>& text = {});
  // One field as the server holds it, read with a gets of its own.
  TFMFieldObj Read(const QString& file, const QString& iens, const QString& field);

  // Forgets what the scripted seam has shown so far.
  void ForgetShown();
};

}  // namespace zepa::test
