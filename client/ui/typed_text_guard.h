// Keeps characters that the server cannot store out of the controls where text is typed: what
// is typed, pasted or dropped is looked at as it arrives, a character outside the server's
// character set (Windows-1252) is taken out again at once, and a warning names it. The rest of
// the text stays as entered.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zepa::ui {

// Guards a QLineEdit, an editable QComboBox (once it is editable), a QPlainTextEdit or a
// QTextEdit; any other widget is left as it is.
void GuardTypedText(QWidget* control);

// The warning that names the characters taken out, each once in order of appearance.
QString UnstorableWarning(const QStringList& characters);

}  // namespace zepa::ui
