// The "^"-joined text of an entry held by a gets or a lister, as windows read them.
#pragma once

#include <QString>
#include <QStringList>

class QObject;
class TFMLister;

// A gets: file number, IENS, field number, internal and external value of its index-th field
// object. A lister: the index-th entry's IEN, then the values of its field objects (internal
// ones with lfInternal). "" for an index out of range or any other component.
QString EntryLine(const QObject* component, int index);

// The EntryLine of the first lister entry whose piece `piece` equals `value`; "" when none.
QString FindEntryLine(const TFMLister& lister, const QString& value, int piece);

// Fetches the lister's list and then every further page, and returns the EntryLine of each
// entry. Errors the server reported stay on the lister for the caller to read or show.
QStringList FetchAllEntryLines(TFMLister& lister);
