// Feeds arbitrary query texts, as clients send them, to the server's reader, and the query it
// read to the writer of query records.
#include <cstdint>
#include <string>

#include "common/piece.h"
#include "server/rpc/report_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines =
      zepa::Pieces(std::string_view(reinterpret_cast<const char*>(data), size), "\n");
  zepa::rpc::Query q;
  if (!zepa::rpc::ReadQueryText(lines, q)) zepa::rpc::QueryRecordLines(q);
  return 0;
}
