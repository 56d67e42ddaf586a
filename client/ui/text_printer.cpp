/*
 * Prints text by measuring each line with wrapping, breaking the page if it does not fit, then
 * drawing it and moving `top_` down by its height.
 */
#include "client/ui/text_printer.h"

#include <QPrinter>

#include <limits>
#include <stdexcept>

namespace zepa::ui {
namespace {
constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere | Qt::TextExpandTabs;
}

TextPrinter::TextPrinter(QPrinter& printer, const QFont& font) : printer_(printer) {
  if (!painter_.begin(&printer_)) throw std::runtime_error("The printer could not be opened.");
  painter_.setFont(font);
}

TextPrinter::~TextPrinter() {
  painter_.end();
}

void TextPrinter::WriteLine(const QString& line) {
  const int width = printer_.width();
  // An empty line still takes the height of one line.
  const QString text = line.isEmpty() ? QStringLiteral(" ") : line;
  // Half the maximum leaves the height practically unlimited without overflowing the rectangle's
  // arithmetic.
  QRect box =
      painter_.boundingRect(QRect(0, 0, width, std::numeric_limits<int>::max() / 2), kFlags, text);
  // With page height 1000 and `top_` 990, a line of 20 starts a new page. At `top_` 0 no break is
  // made, since a fresh page would offer no more room.
  if (top_ > 0 && top_ + box.height() > printer_.height()) {
    if (!printer_.newPage()) throw std::runtime_error("The printer could not start a new page.");
    top_ = 0;
  }
  painter_.drawText(QRect(0, top_, width, box.height()), kFlags, text);
  top_ += box.height();
}

}  // namespace zepa::ui
