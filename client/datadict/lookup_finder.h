// The temporary finder of a lookup: it searches what a lister lists.
#pragma once

#include <QString>

#include <memory>

#include "client/datadict/finder.h"
#include "client/datadict/lister.h"

// A finder with the lister's fields, file, identifier, IENS, broker and screen, and write
// identifiers when the lister returns them. `finderIndex` replaces the lister's index and
// `finderNumber` the default "*" when they are set.
std::unique_ptr<TFMFinder> FinderFromLister(const TFMLister& lister, const QString& value,
                                            const QString& finderIndex = {},
                                            const QString& finderNumber = {});

// Replaces the lister's records by the finder's (the same shared records).
void TakeFoundRecords(TFMLister& lister, const TFMFinder& finder);
