// Lines held back to back in one buffer: a long list costs its text and four bytes a line, not
// an allocation and a string object per line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zepa::rpc {

class EntryList {
 public:
  EntryList() = default;
  EntryList(std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) Add(l);
  }

  void Add(std::string_view line) {
    if (text_.size() + line.size() > UINT32_MAX) throw std::length_error("entry list too long");
    text_.append(line);
    ends_.push_back(static_cast<uint32_t>(text_.size()));
  }
  // Room for `lines` lines of `bytes` bytes in all, so that adding them allocates nothing more.
  void Reserve(size_t lines, size_t bytes) {
    ends_.reserve(lines);
    text_.reserve(bytes);
  }

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](size_t i) const {
    uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }
  // What the list takes in memory.
  size_t Bytes() const { return text_.capacity() + ends_.capacity() * sizeof(uint32_t); }
  // The lines as strings, for the few callers that keep them apart.
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
    return out;
  }

 private:
  std::string text_;
  std::vector<uint32_t> ends_;  // where each line ends in text_
};

}  // namespace zepa::rpc
