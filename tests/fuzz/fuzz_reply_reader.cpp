// Feeds arbitrary bytes to the client's reply reader in chunks whose sizes come from the input,
// and checks the reader never takes more than it is given and stops at its end byte.
#include "common/wire.h"

#include <cstdint>
#include <cstdlib>

using namespace zepa::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t step = data[0] % 16 + 1;
  std::string_view buf(reinterpret_cast<const char*>(data + 1), size - 1);
  ReplyReader r;
  size_t pos = 0;
  while (pos < buf.size() && !r.done()) {
    std::string_view chunk = buf.substr(pos, step);
    size_t used = r.Feed(chunk);
    if (used > chunk.size()) std::abort();
    if (!r.done() && used != chunk.size()) std::abort();
    pos += used;
  }
  if (r.done() && r.data().size() >= size) std::abort();
  if (r.security().size() > 255 || r.application().size() > 255) std::abort();
  return 0;
}
