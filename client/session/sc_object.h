// TScObject: the base of the application's server objects. Each carries one error object,
// through which it shows every failure the server reports.
#pragma once

#include "client/session/sc_error.h"

class TScObject {
 public:
  virtual ~TScObject() = default;

  TScError& Error() { return error_; }
  const TScError& Error() const { return error_; }

 private:
  TScError error_;
};
