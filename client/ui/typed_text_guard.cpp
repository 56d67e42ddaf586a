#include "client/ui/typed_text_guard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>
#include <utility>

#include "client/ui/dialogs.h"
#include "common/windows_1252.h"

namespace zepa::ui {
namespace {

struct Span {
  qsizetype from, length;
};

// Where text holds characters the server cannot store: a character outside the set, 0x00, or a
// character beyond the 16-bit range (a surrogate pair, one span).
QList<Span> UnstorableSpans(const QString& text) {
  QList<Span> spans;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text.at(i).unicode();
    if (c != 0 && zepa::windows1252::FromUnicode(c) >= 0) continue;
    bool pair =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    spans.append({i, pair ? 2 : 1});
    if (pair) ++i;
  }
  return spans;
}

QStringList Characters(const QString& text, const QList<Span>& spans) {
  QStringList found;
  for (const Span& s : spans) {
    QString character = text.mid(s.from, s.length);
    if (!found.contains(character)) found << character;
  }
  return found;
}

void Warn(const QStringList& characters) {
  MessageDlg(MsgKind::Warning, UnstorableWarning(characters), Button::Ok);
}

// Takes the unstorable characters out of the line edit's new text, keeping the cursor where it
// was in the rest.
void CleanLine(QLineEdit* edit, const QString& now) {
  const QList<Span> spans = UnstorableSpans(now);
  if (spans.isEmpty()) return;
  QString text = now;
  int cursor = edit->cursorPosition();
  for (qsizetype k = spans.size(); k-- > 0;) {
    const Span& s = spans[k];
    text.remove(s.from, s.length);
    if (s.from < cursor) cursor -= int(std::min<qsizetype>(s.length, cursor - s.from));
  }
  edit->setText(text);
  edit->setCursorPosition(cursor);
  edit->setModified(true);
  Warn(Characters(now, spans));
}

// Characters a text document holds for its own structure (block and line ends, frames,
// objects); they never reach the server as such.
QChar AsText(QChar c) {
  switch (c.unicode()) {
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
    case QChar::ObjectReplacementCharacter:
    case 0xFDD0:  // frame start
    case 0xFDD1:  // frame end
      return QChar(u' ');
    default:
      return c;
  }
}

// Watches the document of a plain or rich text edit: each change notes the span it added, and
// once the change is complete the unstorable characters in that span are taken out.
void GuardDocument(QObject* owner, QTextDocument* document) {
  auto added = std::make_shared<std::pair<int, int>>(-1, -1);  // [from, to), or none
  QObject::connect(document, &QTextDocument::contentsChange, owner,
                   [added](int from, int, int charsAdded) {
                     if (charsAdded <= 0) return;
                     int to = from + charsAdded;
                     if (added->first >= 0) {
                       from = std::min(from, added->first);
                       to = std::max(to, added->second);
                     }
                     *added = {from, to};
                   });
  QObject::connect(document, &QTextDocument::contentsChanged, owner, [added, document] {
    auto [from, to] = std::exchange(*added, {-1, -1});
    if (from < 0) return;
    QString span;
    for (int i = from; i < std::min(to, document->characterCount()); ++i)
      span += AsText(document->characterAt(i));
    const QList<Span> spans = UnstorableSpans(span);
    if (spans.isEmpty()) return;
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();  // one undo step with the change that brought them
    for (qsizetype k = spans.size(); k-- > 0;) {
      cursor.setPosition(from + int(spans[k].from));
      cursor.setPosition(from + int(spans[k].from + spans[k].length), QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    Warn(Characters(span, spans));
  });
}

}  // namespace

QString UnstorableWarning(const QStringList& characters) {
  QStringList quoted;
  for (const QString& c : characters) quoted << QLatin1Char('"') + c + QLatin1Char('"');
  return (characters.size() == 1 ? QStringLiteral("The character ")
                                 : QStringLiteral("The characters ")) +
         quoted.join(QStringLiteral(", ")) +
         QStringLiteral(
             " cannot be entered: the server stores only the characters of the "
             "Windows-1252 character set. The rest of the text is kept.");
}

void GuardTypedText(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [edit](const QString& now) { CleanLine(edit, now); });
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    QObject::connect(combo, &QComboBox::editTextChanged, combo, [combo](const QString& now) {
      if (combo->lineEdit()) CleanLine(combo->lineEdit(), now);
    });
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    GuardDocument(plain, plain->document());
  } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
    GuardDocument(rich, rich->document());
  }
}

}  // namespace zepa::ui
