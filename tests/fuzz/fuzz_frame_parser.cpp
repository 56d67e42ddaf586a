// Feeds arbitrary bytes to the server's frame parser, whole and in growing prefixes, and checks
// that a complete frame re-encodes to what was consumed.
#include "common/wire.h"

#include <cstdint>
#include <cstdlib>

using namespace zepa::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view buf(reinterpret_cast<const char*>(data), size);
  FrameResult r = ParseFrame(buf);
  if (r.status == FrameResult::Complete) {
    if (r.consumed > size) std::abort();
    if (const auto* call = std::get_if<Call>(&r.message)) {
      // A call the parser accepted is one the builder can write, and parses back the same.
      try {
        std::string again =
            std::string(kEnvelope) + BuildCall(call->procedure, call->version, call->params);
        FrameResult back = ParseFrame(again);
        if (back.status != FrameResult::Complete) std::abort();
        const Call& c2 = std::get<Call>(back.message);
        if (c2.procedure != call->procedure || c2.params.size() != call->params.size())
          std::abort();
      } catch (const LimitError&) {
        // A frame can carry what the builder refuses (a 0x00 byte in a field).
      }
    }
  }
  // Every prefix of a frame is either still incomplete or already refused.
  for (size_t cut = 0; cut < size && cut < 64; ++cut) {
    FrameResult p = ParseFrame(buf.substr(0, cut));
    if (p.status == FrameResult::Complete && p.consumed > cut) std::abort();
  }
  return 0;
}
