// TFMFinder ("DDR FINDER") finds the entries that match a typed value; TFMFindOne ("DDR FIND1")
// returns the one entry number that matches.
#pragma once

#include <QFlags>

#include "client/datadict/access.h"
#include "client/datadict/record_strings.h"
#include "common/dd_numbers.h"

enum TFinderFlag {
  fnfAllowNumeric = 0x1,
  fnfMultipleIndex = 0x2,
  fnfOnlyExact = 0x4,
  fnfQuickLookup = 0x8,
  fnfXactMatch = 0x10,
};
Q_DECLARE_FLAGS(TFinderFlags, TFinderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFinderFlags)

enum TFinderOption { foReturnWriteIDs = 0x1 };
Q_DECLARE_FLAGS(TFinderOptions, TFinderOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFinderOptions)

enum TFindOneOption { foRecall = 0x1 };
Q_DECLARE_FLAGS(TFindOneOptions, TFindOneOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFindOneOptions)

namespace zepa::datadict {
// The finder flags as sent: A, M, O, Q, X in this order.
QString FinderFlagLetters(TFinderFlags flags);
}  // namespace zepa::datadict

class TFMFinder : public TFMAccess {
  Q_OBJECT
 public:
  explicit TFMFinder(QObject* parent = nullptr);

  QString FileNumber;
  const QString& IENS() const { return iens_; }
  virtual void SetIENS(const QString& iens);  // normalized
  QStringList FieldNumbers{zepa::dd_numbers::kNameField};
  QStringList DisplayFields{zepa::dd_numbers::kNameField};
  QString Value;
  TFinderFlags FinderFlags;
  TFinderOptions FinderOptions;
  QString Number = QStringLiteral("*");
  QString Screen;
  QString FMIndex;
  QString Identifier;

  TFMRecordStrings RecordList;  // IEN per line, each with its record
  bool MoreAvailable = false;   // more matches than Number

  // Empties RecordList and the target, then finds into both.
  virtual void Find(TFMItemTarget* target = nullptr);
  virtual void Fetch(TFMItemTarget* target);
  virtual void BuildParams();
  virtual void ReadResults(const QStringList& lines, TFMItemTarget* target);
  virtual QString DisplayText(const TFMRecordObj& record) const;  // external values
  virtual TFMRecordPtr FindRecord(const QString& ien) const;

 protected:
  std::vector<Required> RequiredProperties() const override;

 private:
  QString iens_;
};

class TFMFindOne : public TFMAccess {
  Q_OBJECT
 public:
  explicit TFMFindOne(QObject* parent = nullptr);

  QString FileNumber;
  const QString& IENS() const { return iens_; }
  virtual void SetIENS(const QString& iens);  // normalized
  QString Value;
  TFinderFlags FinderFlags;
  QString FMIndex;
  QString Screen;
  TFindOneOptions FindOneOptions;

  virtual void BuildParams();
  // The matching entry number as the server answers it; "0" means no match.
  virtual QString FindIEN();

 protected:
  std::vector<Required> RequiredProperties() const override;

 private:
  QString iens_;
};
