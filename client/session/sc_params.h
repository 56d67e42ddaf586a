// Parameter 0 of the application's routines: one literal value, or the list named ".SC" whose
// subscripts travel as quoted M strings ("ROOT" as "\"ROOT\"").
#pragma once

#include <QString>

#include "client/datadict/ddr_params.h"

class TRPCBroker;

namespace zepa::session {

// Makes parameter 0 the literal `value`.
void SetLiteral(TRPCBroker& broker, const QString& value);

class ScList {
 public:
  // Makes parameter 0 the list ".SC".
  explicit ScList(TRPCBroker& broker);

  // "NAME" = value.
  ScList& Set(const QString& name, const QString& value);
  // "NAME" = value when the value is not empty; nothing otherwise.
  ScList& SetNonEmpty(const QString& name, const QString& value);

 private:
  datadict::ListParam list_;
};

}  // namespace zepa::session
