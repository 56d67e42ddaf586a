// A list box of patients that owns the TPatientID of each item: the object goes with its item,
// so emptying the list, removing an item or deleting the box frees it, and moving an item to
// another such list moves its object along.
#pragma once

#include <QListWidget>

#include <QStringList>
#include <vector>

#include <memory>

#include "client/session/patient_id.h"

namespace zepa::mainwin {

class TPatientListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TPatientListBox(QWidget* parent = nullptr);

  // Adds an item showing the patient's name, with the patient attached.
  void AddPatient(std::unique_ptr<session::TPatientID> patient);
  // The patient attached to the item in `row`; nullptr for a row without one.
  session::TPatientID* Patient(int row) const;
  // Removes the item in `row` and frees its patient.
  void RemovePatient(int row);
  // Moves the item in `row`, patient and all, to the end of `target`.
  void MovePatient(int row, TPatientListBox& target);
  // Moves the items of the rows marked in `marked` (one flag per row), from the last to the
  // first, to the end of `target`; the others stay in order. Every item must hold a patient
  // (AddPatient). The list is emptied and refilled
  // at once: once a large selection was made, taking items out one by one costs a pass over
  // all the persistent indexes the model ever held, each time.
  void MovePatients(const std::vector<char>& marked, TPatientListBox& target);

  // The entry keys of the patients, from the last item to the first.
  QStringList EntryKeys() const;
  // The texts of all items, in order.
  QStringList Names() const;
};

}  // namespace zepa::mainwin
