// A list box of patients that owns the TPatientID of each item: the object goes with its item,
// so emptying the list, removing an item or deleting the box frees it, and moving an item to
// another such list moves its object along.
#pragma once

#include <QListWidget>
#include <QStringList>

#include <memory>

#include "client/core/blocks/patient_id.h"

namespace zepa::core {

class TPatientListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TPatientListBox(QWidget* parent = nullptr);

  // Adds an item showing the patient's name, with the patient attached.
  void AddPatient(std::unique_ptr<TPatientID> patient);
  // The patient attached to the item in `row`; nullptr for a row without one.
  TPatientID* Patient(int row) const;
  // Removes the item in `row` and frees its patient.
  void RemovePatient(int row);
  // Moves the item in `row`, patient and all, to the end of `target`.
  void MovePatient(int row, TPatientListBox& target);

  // The entry keys of the patients, from the last item to the first.
  QStringList EntryKeys() const;
  // The texts of all items, in order.
  QStringList Names() const;
};

}  // namespace zepa::core
