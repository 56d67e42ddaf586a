/*
 * Prepares parameter 0 of a broker call, either as a literal or as the ".SC" list, before the
 * procedure is run.
 */
#include "client/session/sc_params.h"

#include "client/broker/broker.h"

namespace zepa::session {
namespace {

// Lets the record get its name inside the initialiser of `list_`, before the ListParam is built on
// it.
TParamRecord& Named(TParamRecord& record, const QString& name) {
  record.setValue(name);
  return record;
}

}  // namespace

void SetLiteral(TRPCBroker& broker, const QString& value) {
  TParamRecord& p = broker.Param()[0];
  p.setKind(TParamType::literal);
  p.setValue(value);
}

ScList::ScList(TRPCBroker& broker) : list_(Named(broker.Param()[0], QStringLiteral(".SC"))) {}

ScList& ScList::Set(const QString& name, const QString& value) {
  list_.Set(name, value);
  return *this;
}

ScList& ScList::SetNonEmpty(const QString& name, const QString& value) {
  if (!value.isEmpty()) list_.Set(name, value);
  return *this;
}

}  // namespace zepa::session
