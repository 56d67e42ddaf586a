/*
 * Sets up a finder from a lister's settings and hands the found records back to a lister.
 */
#include "client/datadict/lookup_finder.h"

std::unique_ptr<TFMFinder> FinderFromLister(const TFMLister& lister, const QString& value,
                                            const QString& finderIndex,
                                            const QString& finderNumber) {
  auto finder = std::make_unique<TFMFinder>();
  finder->setObjectName(QStringLiteral("FMFinder"));
  finder->DisplayFields = lister.DisplayFields;
  finder->FieldNumbers = lister.FieldNumbers;
  finder->FileNumber = lister.FileNumber;
  finder->Identifier = lister.Identifier;
  finder->SetIENS(lister.IENS());
  finder->setRPCBroker(lister.RPCBroker());
  finder->Screen = lister.Screen;
  finder->FMIndex = finderIndex.isEmpty() ? lister.FMIndex : finderIndex;
  // The lister's own Number is not used: with Number "20" and no finderNumber the finder still
  // gets "*".
  finder->Number = finderNumber.isEmpty() ? QStringLiteral("*") : finderNumber;
  finder->Value = value;
  if (lister.ListerOptions & loReturnWriteIDs) finder->FinderOptions |= foReturnWriteIDs;
  return finder;
}

void TakeFoundRecords(TFMLister& lister, const TFMFinder& finder) {
  // Only the records change, not the lister's paging values; the shared pointers keep them alive
  // after the finder goes.
  lister.RecordList = finder.RecordList;
}
