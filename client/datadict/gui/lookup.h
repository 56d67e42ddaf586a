// TFMLookUp: runs the lookup dialog on a copy of a window's lister and hands the chosen entry
// (and every record the dialog listed) back to that lister.
#pragma once

#include <QObject>
#include <QPointer>

#include "client/datadict/lister.h"

class TFMEdit;

class TFMLookUp : public QObject {
  Q_OBJECT
 public:
  explicit TFMLookUp(QObject* parent = nullptr);

  TFMLister* FMLister() const { return lister_; }
  void SetFMLister(TFMLister* lister) { lister_ = lister; }
  QString Title;        // empty: "Look Up Utility"
  int HelpContext = 0;  // below 1 hides the help button
  bool AllowNew() const { return allowNew_; }
  virtual void SetAllowNew(bool on) { allowNew_ = on; }
  QString FMFinderIndex;   // empty: the lister's index
  QString FMFinderNumber;  // empty: "*"

  // Set by Execute.
  QString SelectedIEN = QStringLiteral("-1");  // "0" for a new entry, "-1" for none
  int SelectedIndex = -1;
  TFMRecordPtr SelectedRecord;

  // True when an entry was chosen or a new one asked for (isNew tells which).
  virtual bool Execute(bool& isNew);
  // Runs the dialog for an edit and puts the chosen entry into it.
  virtual void LookUpEdit(TFMEdit& edit, const QString& fileNumber);

 private:
  bool Run(bool& isNew);
  void ChooseNone();

  QPointer<TFMLister> lister_;
  bool allowNew_ = false;
};
