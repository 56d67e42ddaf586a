/*
 * Ties a data-aware control to its widget's focus. The tracker's signals drive it: entry records
 * the state to compare against, leaving runs the commit step. The help and validation components
 * are looked up on each use, and the code copes when either is absent.
 */
#include "client/datadict/gui/widget_control.h"

#include <QWidget>

#include "client/datadict/field_help.h"
#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/validator.h"
#include "client/ui/dialogs.h"
#include "common/dd_numbers.h"

TFMWidgetControl::TFMWidgetControl(QWidget& widget)
    : widget_(widget), tracker_(new FocusTracker(widget)) {
  QObject::connect(tracker_, &FocusTracker::entered, &widget, [this] { Entered(); });
  QObject::connect(tracker_, &FocusTracker::left, &widget, [this] { Left(); });
}

TFMWidgetControl::~TFMWidgetControl() {
  // The widget's own destructor still moves the focus and empties its items; the signals that
  // would reach the control's class are cut first.
  delete tracker_;
  // Cuts just the connections in which the widget is both sender and receiver or context; other
  // objects listening to it stay connected.
  QObject::disconnect(&widget_, nullptr, &widget_, nullptr);
}

QObject* TFMWidgetControl::ControlObject() {
  return &widget_;
}

void TFMWidgetControl::Entered() {
  RecordEntryState();
  Modified = false;
  // Entry shows help that is already held and fetches none.
  if (HelpObject && FMHelp()) FMHelp()->ShowInPanel(HelpObject.get());
}

void TFMWidgetControl::Filled() {
  // Without the focus there is no entry state to renew; the next entry records it.
  if (!tracker_->inside()) return;
  RecordEntryState();
  Modified = false;
}

void TFMWidgetControl::Left() {
  if (FMHelp()) FMHelp()->ClearPanel();
  Leaving();
}

std::shared_ptr<TFMHelpObj> TFMWidgetControl::FetchControlHelp() {
  if (!HelpObject && FMHelp()) {
    // The help component takes its file and field from properties, so both are set before the
    // fetch. Help once held is reused without asking again.
    FMHelp()->FileNumber = FMFile;
    FMHelp()->FieldNumber = FMField;
    HelpObject = FMHelp()->FetchHelp();
  }
  return HelpObject;
}

void TFMWidgetControl::ShowControlHelp() {
  if (auto help = FetchControlHelp()) help->Show();
}

bool TFMWidgetControl::ValidateWith(const QString& value) {
  TFMValidator* validator = FMValidator();
  if (!validator) return false;
  validator->Setup(FMFile, IENS(), FMField, value);
  if (!validator->Validate()) return false;
  // Reached after acceptance, so a refusal leaves both values as they were. A missing data line
  // gives an empty string.
  InternalValue = validator->ValidatedData.value(0);
  ExternalValue = validator->ValidatedData.value(1);
  return true;
}

void TFMWidgetControl::TakeRecordValues(const TFMRecordObj* record) {
  const TFMFieldObj* name = record ? record->FieldByNumber(zepa::dd_numbers::kNameField) : nullptr;
  InternalValue = record ? record->IEN : QString();
  ExternalValue = name ? name->ExternalValue : QString();
}

QString TFMWidgetControl::ForDisplayName() const {
  return FMDisplayName().isEmpty() ? QString() : QStringLiteral(" for ") + FMDisplayName();
}

void TFMWidgetControl::Warn(const QString& text) {
  zepa::ui::MessageDlg(zepa::ui::MsgKind::Warning, text, zepa::ui::Button::Cancel);
}

void TFMWidgetControl::TakeFocusBack() {
  widget_.setFocus(Qt::OtherFocusReason);
}
