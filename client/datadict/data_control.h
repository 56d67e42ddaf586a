// TFMDataControl: what every data-aware control offers the gets, filer and validator: the field
// it shows, its values, its required check, its fill rule and its commit step. The widget
// classes of the controls derive from it next to their Qt widget.
#pragma once

#include <QFlags>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "client/datadict/value_objects.h"

class QObject;
class TFMFiler;
class TFMGets;
class TFMHelp;
class TFMValidator;

enum TCntrlOption { coValOnExit = 0x1 };
Q_DECLARE_FLAGS(TCntrlOptions, TCntrlOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCntrlOptions)

class TFMDataControl {
 public:
  static constexpr int kDisplayNameLength = 50;

  TFMDataControl();
  virtual ~TFMDataControl();  // leaves its gets and filer
  TFMDataControl(const TFMDataControl&) = delete;
  TFMDataControl& operator=(const TFMDataControl&) = delete;

  QString FMFile, FMField;
  bool FMRequired = false;
  const QString& FMDisplayName() const { return displayName_; }
  void SetFMDisplayName(const QString& name) { displayName_ = name.left(kDisplayNameLength); }
  TCntrlOptions FMCtrlOptions;

  // Setting a gets takes over its file number and registers the control under FMField; none
  // unregisters it from the previous one.
  TFMGets* FMGets() const;
  virtual void SetFMGets(TFMGets* gets);
  // Setting a filer binds the control to it; none unbinds it.
  TFMFiler* FMFiler() const;
  virtual void SetFMFiler(TFMFiler* filer);
  TFMValidator* FMValidator() const;
  void SetFMValidator(TFMValidator* validator);
  TFMHelp* FMHelp() const;
  void SetFMHelp(TFMHelp* help);

  const QString& IENS() const { return iens_; }
  virtual void SetIENS(const QString& iens);  // normalized

  QString InternalValue, ExternalValue;    // current values
  QString FilledInternal, FilledExternal;  // as the gets last filled them in
  bool Modified = false;                   // changed since the control was entered
  std::shared_ptr<TFMHelpObj> HelpObject;  // fetched on first need, then kept

  // The fill rule of the control's class.
  virtual void Fill(const TFMFieldObj& field) = 0;
  // True when no value is required or the control holds one.
  virtual bool RequiredSatisfied() const;
  // Turns a change into a filer entry, with the warnings of the class.
  virtual void Commit() = 0;
  // The text lines of a word-processing control; nothing for every other control.
  virtual std::optional<QStringList> WordProcessingLines() const { return std::nullopt; }
  // The widget, for the focus and the problem window.
  virtual QObject* ControlObject() = 0;

 protected:
  // What every fill rule starts and ends with: the field's IENS, then its values as current
  // and as last filled.
  void TakeFieldIENS(const TFMFieldObj& field) { SetIENS(field.IENS()); }
  void StoreFilledValues(const TFMFieldObj& field);
  // Called at the end of every fill.
  virtual void Filled() {}
  // Reports the control to its filer.
  void ReportChange();
  // Commit steps act only with coValOnExit, a change and a filer.
  bool CommitWanted() const;

 private:
  QString displayName_, iens_;
  QPointer<TFMGets> gets_;
  QPointer<TFMFiler> filer_;
  QPointer<TFMValidator> validator_;
  QPointer<TFMHelp> help_;
};
