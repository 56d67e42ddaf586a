// Lines held back to back in blocks of up to a megabyte: a long list costs its text and four
// bytes a line, not an allocation and a string object per line, and it grows a block at a time,
// never copying more than a block (a list of a million patients in one buffer would hold twice
// its text for a moment each time the buffer grew). A list can be put in another order (and lines
// left out of it) without moving its text, for four bytes more a line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zepa::rpc {

class EntryList {
 public:
  static constexpr size_t kBlockBytes = size_t{1} << 20;

  EntryList() = default;
  EntryList(std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) Add(l);
  }

  void Add(std::string_view line) {
    if (bytes_ + line.size() > UINT32_MAX) throw std::length_error("entry list too long");
    // A line lies whole in one block: one it does not fit in starts a new block. The first
    // block grows from small, so that a short list takes little; later ones are a whole block
    // at once, or as large as a line larger than a block.
    if (blocks_.empty() ||
        blocks_.back().size() + line.size() > std::max(kBlockBytes, blocks_.back().capacity())) {
      size_t room = blocks_.empty() ? line.size() : std::max(kBlockBytes, line.size());
      blocks_.emplace_back().reserve(room);
      starts_.push_back(static_cast<uint32_t>(bytes_));
    }
    std::string& block = blocks_.back();
    if (block.size() + line.size() > block.capacity())
      block.reserve(
          std::min(kBlockBytes, std::max(2 * block.capacity(), block.size() + line.size())));
    block.append(line);
    bytes_ += line.size();
    ends_.push_back(static_cast<uint32_t>(bytes_));
    if (reordered_) order_.push_back(static_cast<uint32_t>(ends_.size() - 1));
  }
  // From now on the list reads as the lines `order` names, by the numbers they were added
  // under (from 0), each at most once. The text of the lines it leaves out stays held.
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
    uint32_t begin = i == 0 ? 0 : ends_[i - 1], length = ends_[i] - begin;
    if (length == 0) return {};
    // The block the line begins in: the last that starts at or before it.
    size_t block = std::upper_bound(starts_.begin(), starts_.end(), begin) - starts_.begin() - 1;
    return std::string_view(blocks_[block]).substr(begin - starts_[block], length);
  }
  // What the list takes in memory.
  size_t Bytes() const {
    size_t bytes = (ends_.capacity() + order_.capacity() + starts_.capacity()) * sizeof(uint32_t) +
                   blocks_.capacity() * sizeof(std::string);
    for (const std::string& b : blocks_) bytes += b.capacity();
    return bytes;
  }
  // The lines as strings, for the few callers that keep them apart.
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
    return out;
  }

 private:
  std::vector<std::string> blocks_;
  std::vector<uint32_t> starts_;  // where each block starts in the text of all blocks
  size_t bytes_ = 0;              // the text of all blocks
  std::vector<uint32_t> ends_;    // where each line ends in the text of all blocks, as added
  std::vector<uint32_t> order_;   // the lines as read, once reordered
  bool reordered_ = false;
};

}  // namespace zepa::rpc
