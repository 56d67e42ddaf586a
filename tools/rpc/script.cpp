#include "tools/rpc/script.h"

#include <charconv>

#include "client/broker/wire_text.h"
#include "common/piece.h"

namespace zepa::rpc_tool {
namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

class Words {
 public:
  Words(const std::string& line, int count, const std::vector<QStringList>* earlier)
      : line_(line), count_(count), earlier_(earlier) {}

  std::optional<std::vector<std::string>> Split(std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (true) {
      while (i < line_.size() && Blank(line_[i])) ++i;
      if (i >= line_.size()) return words;
      std::string word;
      while (i < line_.size() && !Blank(line_[i])) {
        const char c = line_[i];
        if (c == '\'') {
          const size_t end = line_.find('\'', i + 1);
          if (end == std::string::npos) return Fail(error, "a quote (') is not closed");
          word.append(line_, i + 1, end - i - 1);
          i = end + 1;
        } else if (c == '"') {
          ++i;
          while (i < line_.size() && line_[i] != '"')
            if (!Take(i, word, error)) return std::nullopt;
          if (i >= line_.size()) return Fail(error, "a quote (\") is not closed");
          ++i;
        } else if (!Take(i, word, error)) {
          return std::nullopt;
        }
      }
      words.push_back(std::move(word));
    }
  }

 private:
  static std::nullopt_t Fail(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
  }

  // One character of a bare or double-quoted word at i, an escape or a reference.
  bool Take(size_t& i, std::string& word, std::string& error) {
    const char c = line_[i];
    if (c == '\\' && i + 1 < line_.size()) {
      word += line_[i + 1];
      i += 2;
      return true;
    }
    if (c == '$' && i + 1 < line_.size() && line_[i + 1] == '{') {
      const size_t end = line_.find('}', i + 2);
      if (end == std::string::npos) {
        error = "a reference (${) is not closed";
        return false;
      }
      std::optional<std::string> value = Reference(line_.substr(i + 2, end - i - 2), error);
      if (!value) return false;
      word += *value;
      i = end + 1;
      return true;
    }
    word += c;
    ++i;
    return true;
  }

  static bool Number(std::string_view text, int& n) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size();
  }

  std::optional<std::string> Reference(const std::string& inside, std::string& error) {
    const size_t caret = inside.find('^');
    int call = 0, piece = 0;
    if (!Number(std::string_view(inside).substr(0, caret), call) || call == 0 ||
        (caret != std::string::npos &&
         (!Number(std::string_view(inside).substr(caret + 1), piece) || piece < 1))) {
      error = "${" + inside + "} is not a reference: write ${CALL} or ${CALL^PIECE}";
      return std::nullopt;
    }
    const int at = call > 0 ? call : count_ + 1 + call;
    if (at < 1 || at > count_) {
      error = "${" + inside + "} names no earlier call";
      return std::nullopt;
    }
    if (!earlier_) return std::string();
    const QStringList& lines = (*earlier_)[size_t(at - 1)];
    if (lines.isEmpty()) {
      error = "${" + inside + "}: call " + std::to_string(at) + " gave no result lines";
      return std::nullopt;
    }
    std::string line = broker::WireBytes(lines.front()).value_or(lines.front().toStdString());
    return caret == std::string::npos ? line : Piece(line, "^", piece);
  }

  const std::string& line_;
  int count_;
  const std::vector<QStringList>* earlier_;
};

}  // namespace

std::vector<ScriptLine> ScriptCalls(std::string_view script) {
  std::vector<ScriptLine> out;
  int number = 0;
  while (!script.empty()) {
    const size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    ++number;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    out.push_back({number, std::string(line)});
  }
  return out;
}

std::optional<CallArgs> ReadCall(const std::string& line, int count,
                                 const std::vector<QStringList>* earlier, std::string& error) {
  std::optional<std::vector<std::string>> words = Words(line, count, earlier).Split(error);
  if (!words) return std::nullopt;
  CallArgs call;
  size_t i = 0;
  std::string name;
  for (; i < words->size() && !(*words)[i].starts_with("--"); ++i)
    name += (name.empty() ? "" : " ") + (*words)[i];
  if (name.empty()) {
    error = "the line does not begin with a procedure name";
    return std::nullopt;
  }
  call.procedure = broker::FromWire(name);
  for (; i < words->size(); ++i) {
    if ((*words)[i] == "--version" && i + 1 < words->size()) {
      call.version = broker::FromWire((*words)[++i]);
    } else if (!TakeParameter(*words, i, call)) {
      error = "\"" + (*words)[i] + "\" is not a parameter here";
      return std::nullopt;
    }
  }
  return call;
}

}  // namespace zepa::rpc_tool
