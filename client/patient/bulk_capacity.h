// The capacity question of the bulk windows' Save: the target team (file 404.51) or position
// (404.57) is read for its count of patients (field 201) and its maximum (.08), and the user is
// asked when the picked patients reach or pass that maximum.
#pragma once

#include <QString>
#include <QStringList>

class QObject;
class TFMGets;

namespace zepa::patient {

enum class BulkTarget { Team, Position };

// A reader of the target's fields, named `name`, on the shell's broker.
TFMGets* NewTargetReader(QObject* owner, const char* name, const QString& file,
                         const QStringList& fields);

// Whether `adding` more patients may go to the target `ien` that `reader` reads. A target
// without a maximum takes any number; a read that fails shows its errors and refuses.
bool CapacityAllows(TFMGets& reader, const QString& ien, BulkTarget target, int adding);

}  // namespace zepa::patient
