/*
 * Links a control to its gets, filer, validator and help, and holds the values they work on. The
 * links are guarded pointers that turn null when their target is destroyed, so either side may go
 * first. Changes reach the filer through ReportChange.
 */
#include "client/datadict/data_control.h"

#include "client/datadict/field_help.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/iens.h"
#include "client/datadict/validator.h"

TFMDataControl::TFMDataControl() = default;

TFMDataControl::~TFMDataControl() {
  if (gets_) gets_->UnregisterControl(this, FMField);
  // ForgetControl, not just UnbindControl: the filer also holds plain pointers to this control
  // among its changes and problems.
  if (filer_) filer_->ForgetControl(this);
}

TFMGets* TFMDataControl::FMGets() const {
  return gets_;
}

void TFMDataControl::SetFMGets(TFMGets* gets) {
  if (gets_ == gets) return;
  if (gets_) gets_->UnregisterControl(this, FMField);
  gets_ = gets;
  if (!gets) return;
  FMFile = gets->FileNumber;
  // Registration uses the FMField of this moment, so FMField has to be set before the gets.
  gets->RegisterControl(this, FMField);
}

TFMFiler* TFMDataControl::FMFiler() const {
  return filer_;
}

void TFMDataControl::SetFMFiler(TFMFiler* filer) {
  if (filer_ == filer) return;
  if (filer_) filer_->UnbindControl(this);
  filer_ = filer;
  if (filer) filer->BindControl(this);
}

TFMValidator* TFMDataControl::FMValidator() const {
  return validator_;
}

void TFMDataControl::SetFMValidator(TFMValidator* validator) {
  validator_ = validator;
}

TFMHelp* TFMDataControl::FMHelp() const {
  return help_;
}

void TFMDataControl::SetFMHelp(TFMHelp* help) {
  help_ = help;
}

void TFMDataControl::SetIENS(const QString& iens) {
  iens_ = NormalizeIENS(iens);
}

bool TFMDataControl::RequiredSatisfied() const {
  // Only the internal value counts; an external value alone does not satisfy the requirement.
  return !FMRequired || !InternalValue.isEmpty();
}

void TFMDataControl::StoreFilledValues(const TFMFieldObj& field) {
  InternalValue = FilledInternal = field.InternalValue;
  ExternalValue = FilledExternal = field.ExternalValue;
  Filled();
}

void TFMDataControl::ReportChange() {
  if (filer_) filer_->RegisterChange(this);
}

bool TFMDataControl::CommitWanted() const {
  return (FMCtrlOptions & coValOnExit) && Modified && filer_;
}
