// The printed pages of a report as a PDF file, one A4 page per printed page, in a fixed-pitch
// font so the columns stand as on paper.
#pragma once

#include <string>
#include <vector>

namespace zepa::rpc {

// Writes the file; throws std::runtime_error when the PDF library fails.
void WriteReportPdf(const std::string& path, const std::string& title,
                    const std::vector<std::vector<std::string>>& pages);

}  // namespace zepa::rpc
