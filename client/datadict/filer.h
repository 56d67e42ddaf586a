// TFMFiler: collects the changes of its controls and the field-data lines queued by program
// code, and files them in one "DDR FILER" call, as an addition or an edit. It also checks the
// required controls and lists the problems in a window.
#pragma once

#include <QFlags>
#include <QList>
#include <QPointer>

#include "client/datadict/access.h"

class TFMDataControl;
namespace zepa::datadict {
class ListParam;
}

enum TFilerFlag { ffLock = 0x1 };
Q_DECLARE_FLAGS(TFilerFlags, TFilerFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilerFlags)

enum TFilerOption { foNotEditable = 0x1, foProcessProblemList = 0x2 };
Q_DECLARE_FLAGS(TFilerOptions, TFilerOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilerOptions)

class TFMFiler : public TFMAccess {
  Q_OBJECT
 public:
  struct Problem {
    QString text;
    TFMDataControl* control;
  };

  explicit TFMFiler(QObject* parent = nullptr);

  TFilerFlags FilerFlags;
  TFilerOptions FilerOptions;

  const QList<TFMDataControl*>& BoundControls() const { return bound_; }
  // Controls that reported a change since the last filing, in the order they first did.
  const QList<TFMDataControl*>& ChangedControls() const { return changed_; }
  const std::vector<std::unique_ptr<TFMFDAObj>>& QueuedFDA() const { return queued_; }
  QStringList RequestedIENs;  // key "^" entry number
  // "", then "AddEntry" or "EditEntry"; once "AddEntry" it stays so.
  const QString& FilingMode() const { return filingMode_; }
  QStringList ResultLines, ResultKeys;  // the data lines of the last filing, and their piece 1
  const QList<Problem>& ProblemList() const { return problems_; }
  bool NoChanges() const { return noChanges_; }
  // The problem window, made by the widget library on first use; owned by the filer's owner.
  QPointer<QObject> ProblemWindow;

  virtual void NoteIENS(const QString& iens);
  virtual void AddProblem(const QString& text, TFMDataControl* control);
  // Forgets the pending changes, queued lines, requests and problems.
  virtual void Clear();
  virtual void AddFDA(const QString& fileNumber, const QString& iens, const QString& fieldNumber,
                      const QString& value);
  virtual void RegisterChange(TFMDataControl* control);
  virtual void UnregisterChange(TFMDataControl* control);
  virtual void UnbindControl(TFMDataControl* control);
  virtual void BindControl(TFMDataControl* control);
  // True when at least one control lacks a required value.
  virtual bool CheckRequired();
  // Files everything; true when it succeeded or there was nothing to file.
  virtual bool Update();
  // The entry number the last filing gave to `key` ("+1,"), or "".
  virtual QString NewIEN(const QString& key) const;
  virtual bool HasChanges();
  virtual void ShowProblemList();
  virtual void RequestIEN(const QString& key, const QString& entryNumber);

  // Writes "DDR FILER" with its three parameters to the broker (after CheckBrokerLink).
  virtual void BuildParams();
  // The data lines of a filing result into ResultLines and ResultKeys.
  virtual void ReadDataSection(const QStringList& lines);

  // A control that goes away leaves every list of the filer.
  void ForgetControl(TFMDataControl* control);

 private:
  // Runs the commit step of the data-aware control that has the focus in the owner form.
  void CommitFocusedControl();
  // The field-data lines of the changed controls, then of the queued objects.
  void WriteFieldData(zepa::datadict::ListParam& lines);

  QList<TFMDataControl*> bound_, changed_;
  std::vector<std::unique_ptr<TFMFDAObj>> queued_;
  QString filingMode_;
  QList<Problem> problems_;
  bool noChanges_ = true;
};
