// zepa-rpc's output: result lines as the bytes they came as, each call's lines as one JSON
// object, and every write checked, so that output that could not be written is reported.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

namespace zepa::rpc_tool {

class Output {
 public:
  explicit Output(std::FILE* to) : to_(to) {}

  // The lines as they are, with a header line "### N PROCEDURE (K lines)" when `header`.
  void Plain(int call, const QString& procedure, const QStringList& lines, bool header);
  // {"call":N,"procedure":"...","lines":[...]} on one line.
  void Json(int call, const QString& procedure, const QStringList& lines);
  // Flushes; false when any write failed, having said so on standard error.
  bool Finish();
  // Whether every write so far went out.
  bool Good() const { return good_; }

 private:
  void Write(const std::string& bytes);

  std::FILE* to_;
  bool good_ = true;
  int error_ = 0;
};

// A message on standard error: its text as wire bytes where it can travel, else in UTF-8.
void Complain(const QString& text);

}  // namespace zepa::rpc_tool
