/*
 * Ties each patient's lifetime to its list item: AddPatient wraps the object in a PatientItem, and
 * from then on whoever owns the item owns the patient. Moving one row hands over the item itself,
 * while the bulk move takes the patients out of their items and wraps them anew.
 */
#include "client/mainwin/blocks/patient_list_box.h"

namespace zepa::mainwin {
namespace {

// An item that owns its patient; QListWidget deletes items when it is cleared or goes.
class PatientItem : public QListWidgetItem {
 public:
  // Patient() compares this type number before its static_cast, so an item of another kind yields
  // nullptr.
  static constexpr int kType = QListWidgetItem::UserType + 1;

  // The base class is initialised first, so the name is read before the pointer is moved into
  // patient_.
  explicit PatientItem(std::unique_ptr<session::TPatientID> patient)
      : QListWidgetItem(patient->Name(), nullptr, kType), patient_(std::move(patient)) {}

  session::TPatientID* Patient() const { return patient_.get(); }
  std::unique_ptr<session::TPatientID> Release() { return std::move(patient_); }

 private:
  std::unique_ptr<session::TPatientID> patient_;
};

}  // namespace

TPatientListBox::TPatientListBox(QWidget* parent) : QListWidget(parent) {}

void TPatientListBox::AddPatient(std::unique_ptr<session::TPatientID> patient) {
  addItem(new PatientItem(std::move(patient)));
}

session::TPatientID* TPatientListBox::Patient(int row) const {
  QListWidgetItem* it = item(row);
  if (!it || it->type() != PatientItem::kType) return nullptr;
  return static_cast<PatientItem*>(it)->Patient();
}

// takeItem gives up the list's ownership, so the item must be deleted here; for a row that does
// not exist it returns null, and the delete does nothing.
void TPatientListBox::RemovePatient(int row) {
  delete takeItem(row);
}

void TPatientListBox::MovePatient(int row, TPatientListBox& target) {
  if (QListWidgetItem* it = takeItem(row)) target.addItem(it);
}

// With A, B, C and marks 1, 0, 1, the target receives C and then A, and B stays. Rows beyond the
// end of `marked` count as unmarked.
void TPatientListBox::MovePatients(const std::vector<char>& marked, TPatientListBox& target) {
  std::vector<std::unique_ptr<session::TPatientID>> patients;
  patients.reserve(static_cast<size_t>(count()));
  for (int row = 0; row < count(); ++row)
    patients.push_back(static_cast<PatientItem*>(item(row))->Release());
  // The patients must be released before this, because clear() deletes the items and whatever they
  // still own.
  clear();
  for (size_t row = patients.size(); row-- > 0;)
    if (row < marked.size() && marked[row]) target.AddPatient(std::move(patients[row]));
  // Patients that went to the target left null pointers behind, and these are skipped.
  for (size_t row = 0; row < patients.size(); ++row)
    if (patients[row]) AddPatient(std::move(patients[row]));
}

QStringList TPatientListBox::EntryKeys() const {
  QStringList keys;
  keys.reserve(count());
  for (int row = count() - 1; row >= 0; --row)
    if (const session::TPatientID* patient = Patient(row)) keys << patient->EntryKey();
  return keys;
}

QStringList TPatientListBox::Names() const {
  QStringList names;
  names.reserve(count());
  for (int row = 0; row < count(); ++row) names << item(row)->text();
  return names;
}

}  // namespace zepa::mainwin
