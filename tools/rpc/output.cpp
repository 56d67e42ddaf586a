#include "tools/rpc/output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "client/broker/wire_text.h"

namespace zepa::rpc_tool {
namespace {

// Result lines go out as the bytes they came as; a message that names a character the wire
// cannot carry goes out in UTF-8.
std::string Bytes(const QString& text) {
  std::optional<std::string> wire = broker::WireBytes(text);
  return wire ? std::move(*wire) : text.toStdString();
}

}  // namespace

void Output::Write(const std::string& bytes) {
  if (good_ && std::fwrite(bytes.data(), 1, bytes.size(), to_) != bytes.size()) {
    good_ = false;
    error_ = errno;
  }
}

void Output::Plain(int call, const QString& procedure, const QStringList& lines, bool header) {
  if (header)
    Write(Bytes(QStringLiteral("### %1 %2 (%3 %4)\n")
                    .arg(call)
                    .arg(procedure)
                    .arg(lines.size())
                    .arg(lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"))));
  for (const QString& line : lines) Write(Bytes(line) + '\n');
}

void Output::Json(int call, const QString& procedure, const QStringList& lines) {
  QJsonObject object{{QStringLiteral("call"), call},
                     {QStringLiteral("procedure"), procedure},
                     {QStringLiteral("lines"), QJsonArray::fromStringList(lines)}};
  Write(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + '\n');
}

bool Output::Finish() {
  if (good_ && (std::fflush(to_) != 0 || std::ferror(to_))) {
    good_ = false;
    error_ = errno;
  }
  if (!good_)
    Complain(QStringLiteral("zepa-rpc: the results could not be written: ") +
             QString::fromLocal8Bit(std::strerror(error_ ? error_ : EIO)));
  return good_;
}

void Complain(const QString& text) {
  const std::string bytes = Bytes(text) + '\n';
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zepa::rpc_tool
