// Plain-text printing: a printer opened as a text device in one font and written line by line
// from the top of the first page, starting a new page when one is full. The printer is closed
// when the writer goes, also when writing failed.
#pragma once

#include <QPainter>
#include <QString>

class QFont;
class QPrinter;

namespace zepa::ui {

class TextPrinter {
 public:
  // Opens the printer; throws std::runtime_error when it cannot be opened.
  TextPrinter(QPrinter& printer, const QFont& font);
  ~TextPrinter();
  TextPrinter(const TextPrinter&) = delete;
  TextPrinter& operator=(const TextPrinter&) = delete;

  // Writes one line; a line wider than the page goes on over the next lines. Throws
  // std::runtime_error when a new page cannot be started.
  void WriteLine(const QString& line);

 private:
  QPrinter& printer_;
  QPainter painter_;
  int top_ = 0;  // where the next line starts on the page
};

}  // namespace zepa::ui
