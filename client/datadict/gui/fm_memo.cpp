/*
 * Moves word-processing text between a field and the memo, and reports edits without validating
 * them. Changes made by Fill are masked with filling_, so Modified reflects edits made outside it.
 */
#include "client/datadict/gui/fm_memo.h"

#include "client/datadict/gets.h"
#include "client/datadict/wp_text.h"
#include "client/ui/typed_text_guard.h"

TFMMemo::TFMMemo(QWidget* parent)
    : QPlainTextEdit(parent), TFMWidgetControl(static_cast<QWidget&>(*this)) {
  zepa::ui::GuardTypedText(this);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) Modified = true;
  });
}

void TFMMemo::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  // Both clear and setPlainText emit textChanged, which would otherwise mark a freshly filled memo
  // as modified.
  filling_ = true;
  clear();
  if (FMMemoStyle == msByLines)
    setPlainText(field.WPText.join(QLatin1Char('\n')));
  else
    setPlainText(zepa::datadict::JoinWrappedLines(field.WPText)
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  filling_ = false;
  StoreFilledValues(field);
}

bool TFMMemo::RequiredSatisfied() const {
  return !FMRequired || !toPlainText().isEmpty();
}

std::optional<QStringList> TFMMemo::WordProcessingLines() const {
  const QString text = toPlainText();
  // Splitting an empty string would give one empty line, hence the separate case. Inner blank
  // lines are kept: "A", a blank line and "B" give three lines.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFMMemo::Commit() {
  const TFMFieldObj* held = FMGets() ? FMGets()->FieldObj(FMField) : nullptr;
  // Emptying a required memo is refused if the field held text, which is then filled in again from
  // FMGets.
  if (held && !held->WPText.isEmpty() && toPlainText().isEmpty() && FMRequired) {
    Warn(QStringLiteral("Text is Required"));
    Modified = false;
    Fill(*held);
    return;
  }
  if (CommitWanted()) ReportChange();
}
