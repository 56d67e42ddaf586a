/*
 * Finds a field or cross-reference by comparing exact text in table order; "0.1" does not find
 * ".1".
 */
#include "server/dd/file_def.h"

namespace zepa::dd {

const Field* FileDef::FindField(std::string_view number) const {
  for (const Field& f : fields)
    if (f.number == number) return &f;
  return nullptr;
}

const CrossRef* FileDef::FindXref(std::string_view xref_name) const {
  for (const CrossRef& x : xrefs)
    if (x.name == xref_name) return &x;
  return nullptr;
}

}  // namespace zepa::dd
