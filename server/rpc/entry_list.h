// Lines held back to back in one buffer: a long list costs its text and four bytes a line, not
// an allocation and a string object per line. A list can be put in another order (and lines
// left out of it) without moving its text, for four bytes more a line.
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
    if (reordered_) order_.push_back(static_cast<uint32_t>(ends_.size() - 1));
  }
  // From now on the list reads as the lines `order` names, by the numbers they were added
  // under (from 0), each at most once. The text of the lines it leaves out stays in the buffer.
  void Reorder(std::vector<uint32_t> order) {
    for (uint32_t at : order)
      if (at >= ends_.size()) throw std::out_of_range("entry list order past its end");
    order_ = std::move(order);
    reordered_ = true;
  }

  size_t size() const { return reordered_ ? order_.size() : ends_.size(); }
  bool empty() const { return size() == 0; }
  std::string_view operator[](size_t i) const { return Added(reordered_ ? order_[i] : i); }
  // The line added as the `i`th (from 0), whatever the order.
  std::string_view Added(size_t i) const {
    uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }
  // What the list takes in memory.
  size_t Bytes() const {
    return text_.capacity() + (ends_.capacity() + order_.capacity()) * sizeof(uint32_t);
  }
  // The lines as strings, for the few callers that keep them apart.
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
    return out;
  }

 private:
  std::string text_;
  std::vector<uint32_t> ends_;   // where each line ends in text_, as added
  std::vector<uint32_t> order_;  // the lines as read, once reordered
  bool reordered_ = false;
};

}  // namespace zepa::rpc
