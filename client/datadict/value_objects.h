// The value objects that the data-dictionary components fill and the windows read: server errors,
// field help, field values, listed records and queued field-data lines.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TFMHelpObj;
using TFMHelpList = std::vector<std::shared_ptr<TFMHelpObj>>;

// One error the server reported.
class TFMErrorObj {
 public:
  virtual ~TFMErrorObj() = default;
  // The error window, with its Help button when `helpAvailable`.
  virtual void Show(bool helpAvailable, const TFMHelpList& help) const;

  QString ErrorNumber, FileNumber, FieldNumber, IENS;
  QStringList MessageLines;
  QStringList Parameters;  // kept, not shown
};

// One help entry of one field. Shared: a control keeps the help it fetched.
class TFMHelpObj {
 public:
  virtual ~TFMHelpObj() = default;
  virtual void Show() const;  // the help window

  QString FileNumber, FieldNumber;
  QStringList HelpLines;
};

// One field of one record.
class TFMFieldObj {
 public:
  virtual ~TFMFieldObj() = default;
  const QString& IENS() const { return iens_; }
  virtual void SetIENS(const QString& iens);  // normalized

  QString FieldNumber, ExternalValue, InternalValue;
  QStringList WPText;  // the lines of a word-processing field

 private:
  QString iens_;
};

// One entry returned by a lister or finder. Records are shared between the lister that read
// them, the lists that show them and the listers they are copied into.
class TFMRecordObj {
 public:
  virtual ~TFMRecordObj() = default;
  // The first field object of that number, or none.
  virtual TFMFieldObj* FieldByNumber(const QString& fieldNumber) const;
  // Appends a field object (the record owns it) and returns it.
  TFMFieldObj& AddField(std::unique_ptr<TFMFieldObj> field);
  // The record's fields in the order they were added; each one's FieldNumber is its key.
  const std::vector<std::unique_ptr<TFMFieldObj>>& Fields() const { return fields_; }

  QString IEN;
  QStringList IXValues, IXInternalValues, WriteIDs;

 private:
  std::vector<std::unique_ptr<TFMFieldObj>> fields_;
};
using TFMRecordPtr = std::shared_ptr<TFMRecordObj>;

// One field-data line queued on a filer by program code.
class TFMFDAObj {
 public:
  virtual ~TFMFDAObj() = default;
  const QString& IENS() const { return iens_; }
  virtual void SetIENS(const QString& iens);  // normalized

  QString FileNumber, FieldNumber, Value;

 private:
  QString iens_;
};
