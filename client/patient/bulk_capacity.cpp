#include "client/patient/bulk_capacity.h"

#include <QObject>

#include "client/datadict/gets.h"
#include "client/mainwin/limits/capacity.h"
#include "client/session/shell.h"
#include "common/dd_numbers.h"

namespace zepa::patient {

namespace {

// A figure of the target, thousands separators removed; "" when empty.
QString Figure(const TFMGets& reader, const char* field) {
  // A field the reader has no object for counts as empty, which later means no maximum or nobody
  // assigned.
  const TFMFieldObj* value = reader.FieldObj(QLatin1String(field));
  return value ? QString(value->InternalValue).remove(QLatin1Char(',')) : QString();
}

}  // namespace

TFMGets* NewTargetReader(QObject* owner, const char* name, const QString& file,
                         const QStringList& fields) {
  auto* reader = new TFMGets(owner);
  reader->setObjectName(QLatin1String(name));
  reader->setRPCBroker(&session::Broker());
  reader->FileNumber = file;
  reader->FieldNumbers = fields;
  reader->GetsFlags = gfExternal | gfInternal;
  return reader;
}

bool CapacityAllows(TFMGets& reader, const QString& ien, BulkTarget target, int adding) {
  reader.SetIENS(ien);
  reader.GetData();
  if (!reader.Errors().empty()) {
    reader.ShowErrors();
    return false;
  }
  // A team and a position hold their maximum and their count under the same numbers.
  const QString maximum = Figure(reader, dd_numbers::team::kMaxNumberOfPatients);
  if (maximum.isEmpty()) return true;
  const int assigned = Figure(reader, dd_numbers::team::kActualNumberOfPatients).toInt();
  return target == BulkTarget::Position
             ? mainwin::CheckPositionCapacity(assigned, maximum.toInt(), QStringLiteral("-"),
                                              adding)
             : mainwin::CheckTeamCapacity(assigned, maximum.toInt(), QStringLiteral("-"), adding);
}

}  // namespace zepa::patient
