/*
 * Implements the value objects: the Show methods pass the object to the window hooks, the IENS
 * setters normalize, and a record owns and searches its fields.
 */
#include "client/datadict/value_objects.h"

#include "client/datadict/iens.h"
#include "client/datadict/view_hooks.h"

void TFMErrorObj::Show(bool helpAvailable, const TFMHelpList& help) const {
  zepa::datadict::ShowErrorWindow(*this, helpAvailable, help);
}

void TFMHelpObj::Show() const {
  zepa::datadict::ShowHelpWindow(*this);
}

void TFMFieldObj::SetIENS(const QString& iens) {
  iens_ = NormalizeIENS(iens);
}

TFMFieldObj* TFMRecordObj::FieldByNumber(const QString& fieldNumber) const {
  for (const auto& field : fields_)
    if (field->FieldNumber == fieldNumber) return field.get();
  return nullptr;
}

TFMFieldObj& TFMRecordObj::AddField(std::unique_ptr<TFMFieldObj> field) {
  fields_.push_back(std::move(field));
  // The field lives on the heap, so this reference survives later additions.
  return *fields_.back();
}

void TFMFDAObj::SetIENS(const QString& iens) {
  iens_ = NormalizeIENS(iens);
}
