#include "server/rpc/report_pdf.h"

#include <hpdf.h>

#include <memory>
#include <stdexcept>

namespace zepa::rpc {
namespace {

constexpr float kFontSize = 9.5f;
constexpr float kLeading = 12.0f;
constexpr float kTop = 48.0f;  // from the top edge to the first line's baseline

// The library reports failures through a callback; it notes the first one, and the writer
// throws once control is back in C++.
void NoteError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  auto* first = static_cast<std::string*>(data);
  if (first->empty())
    *first = "PDF error " + std::to_string(error) + " (" + std::to_string(detail) + ")";
}

// Latin-1 for the standard fonts: characters outside it become "?".
std::string Latin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += char(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
      out += code < 0x100 ? char(code) : '?';
    } else {
      while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
      out += '?';
    }
  }
  return out;
}

}  // namespace

void WriteReportPdf(const std::string& path, const std::string& title,
                    const std::vector<std::vector<std::string>>& pages) {
  std::string error;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> pdf(
      HPDF_New(NoteError, &error), HPDF_Free);
  if (!pdf) throw std::runtime_error("the PDF library could not start");
  HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_NONE);
  HPDF_SetInfoAttr(pdf.get(), HPDF_INFO_TITLE, Latin1(title).c_str());
  HPDF_SetInfoAttr(pdf.get(), HPDF_INFO_CREATOR, "zepa-server");
  HPDF_Font regular = HPDF_GetFont(pdf.get(), "Courier", "WinAnsiEncoding");
  HPDF_Font bold = HPDF_GetFont(pdf.get(), "Courier-Bold", "WinAnsiEncoding");
  for (const auto& lines : pages) {
    HPDF_Page page = HPDF_AddPage(pdf.get());
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    const float width = HPDF_Page_GetWidth(page), height = HPDF_Page_GetHeight(page);
    // 80 characters of 0.6 em centred on the page.
    const float left = (width - 80 * 0.6f * kFontSize) / 2;
    HPDF_Page_BeginText(page);
    for (size_t i = 0; i < lines.size(); ++i) {
      HPDF_Page_SetFontAndSize(page, i == 0 ? bold : regular, kFontSize);
      HPDF_Page_TextOut(page, left, height - kTop - kLeading * float(i), Latin1(lines[i]).c_str());
    }
    HPDF_Page_EndText(page);
  }
  if (error.empty()) HPDF_SaveToFile(pdf.get(), path.c_str());
  if (!error.empty()) throw std::runtime_error(error + " writing " + path);
}

}  // namespace zepa::rpc
