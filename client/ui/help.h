// The application's current help file, and the viewer that shows its topics. A help file names a
// help book: the folder of the same name without its extension, holding one page per topic
// ("<context>.html", "index.html" for topic 0). Relative names are found in the "help" folder
// beside the program.
#pragma once

#include <QString>

namespace zepa::ui {

QString HelpFile();
void SetHelpFile(const QString& file);

// Makes `file` the help file for the scope's life and puts the previous one back afterwards.
class HelpFileScope {
 public:
  explicit HelpFileScope(const QString& file);
  ~HelpFileScope();
  HelpFileScope(const HelpFileScope&) = delete;
  HelpFileScope& operator=(const HelpFileScope&) = delete;

 private:
  QString previous_;
};

// The page of `context` in the book of `file`; empty when there is none.
QString HelpPage(const QString& file, int context);

// Shows the page in the one help viewer window, or a note that the topic has no page.
void ShowHelpViewer(const QString& file, int context);

}  // namespace zepa::ui
