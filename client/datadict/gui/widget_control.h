// TFMWidgetControl: what the data-aware widgets share on top of TFMDataControl: entering and
// leaving mapped to the focus, the help panel, field help, validation and the commit warnings.
#pragma once

#include <QString>

#include "client/datadict/data_control.h"

class FocusTracker;
class QWidget;

class TFMWidgetControl : public TFMDataControl {
 public:
  explicit TFMWidgetControl(QWidget& widget);
  // Runs before the widget goes: from here on nothing may call into the control's class.
  ~TFMWidgetControl() override;

  QObject* ControlObject() override;
  QWidget& Widget() const { return widget_; }

  // HelpObject, fetched through FMHelp for the control's field when missing.
  virtual std::shared_ptr<TFMHelpObj> FetchControlHelp();
  // The field's help in the help window.
  virtual void ShowControlHelp();
  // Asks FMValidator about the control's value; on success takes the validated internal and
  // external values. False without a validator or when the server refuses.
  virtual bool ValidateValue() = 0;

 protected:
  // The state on entry: text, selected index, checked state or IEN.
  virtual void RecordEntryState() = 0;
  // Leaving the control; the commit step unless a class does more.
  virtual void Leaving() { Commit(); }
  // A fill while the control has the focus is no change by the user: what it shows now is the
  // state on entry.
  void Filled() override;

  bool ValidateWith(const QString& value);
  // A chosen entry as the control's values: its IEN and the external value of its field .01
  // (empty without one); no entry clears both.
  void TakeRecordValues(const TFMRecordObj* record);
  // " for " and the display name, or nothing without a display name.
  QString ForDisplayName() const;
  // The commit steps' warning box, with its single Cancel button.
  static void Warn(const QString& text);
  void TakeFocusBack();

 private:
  void Entered();
  void Left();

  QWidget& widget_;
  FocusTracker* tracker_;
};
