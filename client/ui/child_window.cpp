#include "client/ui/child_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTextEdit>

#include <algorithm>

namespace zepa::ui {

namespace {

class FocusWhenEnabled : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange && watched == parent()) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isEnabled() && window->isVisible()) FocusFirstField(*window);
    }
    return false;
  }
};

// Escape that no control of the window used, nor the window itself, closes it through its own
// close handling. The field being typed in is left first, as a click on Close would, so that
// its text counts among the changes the window asks about.
class EscapeCloses : public QObject {
 public:
  explicit EscapeCloses(QWidget& window) : QObject(&window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    QPointer<QWidget> field = QApplication::focusWidget();
    if (field) window_.setFocus(Qt::OtherFocusReason);
    if (!static_cast<QWidget*>(watched)->close() && field) field->setFocus(Qt::OtherFocusReason);
    return true;
  }

 private:
  QWidget& window_;
};

// Room in the title bar for the icon and the close box beside the caption.
constexpr int kTitleBarRoom = 96;

// Widens a dialog that would cut its caption short, unless its width is fixed by design.
void FitTitle(QWidget& dialog) {
  const int needed = dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + kTitleBarRoom;
  if (dialog.sizeHint().width() >= needed) return;
  // A layout that sizes the dialog itself would take the width back.
  QLayout* layout = dialog.layout();
  const QLayout::SizeConstraint constraint =
      layout ? layout->sizeConstraint() : QLayout::SetDefaultConstraint;
  if (constraint == QLayout::SetFixedSize || constraint == QLayout::SetMinAndMaxSize ||
      constraint == QLayout::SetMinimumSize)
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
  if (constraint == QLayout::SetFixedSize)
    dialog.setFixedSize(needed, dialog.sizeHint().height());
  else if (dialog.maximumWidth() >= needed)
    dialog.setMinimumWidth(needed);
}

}  // namespace

QIcon ProgramIcon() {
  static const QIcon icon(QStringLiteral(":/zepa/zepa.png"));
  return icon;
}

QString PlainLabel(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  plain = plain.trimmed();
  if (plain.endsWith(QLatin1Char(':'))) plain.chop(1);
  return plain.trimmed();
}

void NameFieldsByLabels(QWidget& window) {
  for (QLabel* label : window.findChildren<QLabel*>()) {
    QWidget* field = label->buddy();
    if (field && field->accessibleName().isEmpty())
      field->setAccessibleName(PlainLabel(label->text()));
  }
}

void PrepareChildWindow(QWidget& window) {
  window.setWindowIcon(ProgramIcon());
  for (QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>())
    memo->setTabChangesFocus(true);
  for (QTextEdit* memo : window.findChildren<QTextEdit*>()) memo->setTabChangesFocus(true);
  NameFieldsByLabels(window);
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
    frame->installEventFilter(new EscapeCloses(window));
  // A window disabled while it starts gets its first field once it is enabled, unless its
  // start-up put the focus somewhere.
  window.installEventFilter(new FocusWhenEnabled(&window));
}

void FocusFirstField(QWidget& window) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && window.isAncestorOf(focus)) return;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
    if (window.isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void RegainFocus(QWidget& window) {
  if (!QApplication::activeWindow()) window.window()->activateWindow();
  FocusFirstField(window);
}

void PrepareDialog(QWidget& dialog) {
  dialog.setWindowIcon(ProgramIcon());
  // The dialog's own frame choices (no close box, on top) stay; minimise and maximise go.
  Qt::WindowFlags flags = dialog.windowFlags();
  if (!flags.testFlag(Qt::CustomizeWindowHint))
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
  flags &= ~Qt::WindowMinMaxButtonsHint;
  if (flags != dialog.windowFlags()) dialog.setWindowFlags(flags);
  FitTitle(dialog);
  NameFieldsByLabels(dialog);
  // F1 presses the dialog's Help button, when it has a shown one.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
  f1->setObjectName(QStringLiteral("helpKey"));
  QObject::connect(f1, &QShortcut::activated, &dialog, [&dialog] {
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
      if (b->objectName().contains(QLatin1String("help"), Qt::CaseInsensitive) && b->isVisible() &&
          b->isEnabled()) {
        b->click();
        return;
      }
  });
}

void GrowToFit(QWidget& control) {
  QWidget* frame = control.window();
  for (QWidget* w = &control; w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      frame = sub;
      break;
    }
  // A shown widget asks its parents for room through posted layout requests, one level at a
  // time; answer them so the frame's size hint counts what is shown now.
  for (QWidget* w = control.parentWidget(); w && w != frame->parentWidget(); w = w->parentWidget())
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const int need = frame->sizeHint().height();
  if (frame->height() >= need) return;
  frame->resize(frame->width(), need);
  // A child window grown past the bottom of the work area moves up as far as it can.
  if (frame != control.window())
    if (const int below = frame->geometry().bottom() + 1 - frame->parentWidget()->height();
        below > 0)
      frame->move(frame->x(), std::max(0, frame->y() - below));
}

}  // namespace zepa::ui
