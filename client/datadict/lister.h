// TFMLister: pages through a file (or a subfile of one record) with "DDR LISTER", keeping one
// shared TFMRecordObj per entry and putting one display line per entry into a target list.
#pragma once

#include <QFlags>

#include "client/datadict/access.h"
#include "client/datadict/record_strings.h"
#include "common/dd_numbers.h"

enum TListerFlag { lfBackwards = 0x1, lfInternal = 0x2 };
Q_DECLARE_FLAGS(TListerFlags, TListerFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TListerFlags)

enum TListerOption {
  loPackedResults = 0x1,
  loReturnWriteIDs = 0x2,
  loReturnIXValues = 0x4,
  loQuickList = 0x8,
};
Q_DECLARE_FLAGS(TListerOptions, TListerOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TListerOptions)

class TFMLister : public TFMAccess {
  Q_OBJECT
 public:
  explicit TFMLister(QObject* parent = nullptr);

  QString FileNumber;
  const QString& IENS() const { return iens_; }
  virtual void SetIENS(const QString& iens);  // normalized
  QStringList FieldNumbers{zepa::dd_numbers::kNameField};
  QStringList DisplayFields{zepa::dd_numbers::kNameField};
  TListerFlags ListerFlags;
  TListerOptions ListerOptions;
  QString Number = QStringLiteral("*");  // "MAX"; "*" asks for all entries
  QStringList PartList;                  // its first string is the partial match
  QString Screen;
  QString FMIndex;
  QString Identifier;

  // IEN per line, each with its record.
  TFMRecordStrings RecordList;
  bool MoreAvailable = false;
  QStringList MoreFrom;  // its first string is the "from" value of the next page
  QString MoreFromIEN;
  QStringList SentFrom;  // what the next call sends as "FROM" and "FROM","IEN"
  QString SentFromIEN;

  // Lists from the start: empties the sent "from" values, RecordList and the target.
  virtual void FetchList(TFMItemTarget* target = nullptr);
  // Appends the next page to RecordList and the target.
  virtual void FetchMore(TFMItemTarget* target = nullptr);
  virtual void Fetch(TFMItemTarget* target);
  // Checks the required properties and writes "DDR LISTER" with its parameter to the broker.
  virtual void BuildParams();
  // Reads a lister result, packed or unpacked by ListerOptions.
  virtual void ReadPackedResults(const QStringList& lines, TFMItemTarget* target);
  virtual void ReadUnpackedResults(const QStringList& lines, TFMItemTarget* target);
  // The display values of the record, four spaces between them.
  virtual QString DisplayText(const TFMRecordObj& record) const;
  virtual TFMRecordPtr FindRecord(const QString& ien) const;
  // Takes over what defines the list (file, fields, flags, screen, broker, paging...).
  virtual void CopyFrom(const TFMLister& other);

 protected:
  std::vector<Required> RequiredProperties() const override;
  virtual void ReadPackedFields(TFMRecordObj& record, const QString& line) const;
  virtual void ReadPackedWriteIDs(TFMRecordObj& record, const QString& line) const;
  virtual void ReadIXValues(TFMRecordObj& record, const QStringList& lines, int start,
                            int entry) const;
  virtual void ReadIDValues(TFMRecordObj& record, const QStringList& lines, int start,
                            int entry) const;
  virtual void ReadWIDValues(const QStringList& lines, int start);

 private:
  // Line 0 "[Misc]": the paging line; returns the line the data start on.
  int ReadMisc(const QStringList& lines);
  void AddRecord(const TFMRecordPtr& record, TFMItemTarget* target);

  QString iens_;
  QString flags_, options_;  // as sent by the last call
  QStringList idFields_;     // identifier fields of the last unpacked result
  int idCount_ = 0, ixCount_ = 0;
};
