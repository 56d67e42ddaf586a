// What a window keeps of a server-built patient list, and the object attached to each patient
// of such a list.
#pragma once

#include <QObject>
#include <QString>

namespace zepa::session {

// Entries per block read: the first block is 1 to 200 and each further block 200 on.
inline constexpr int PatientBlockSize = 200;

// The two forms of the bulk windows: the multiple assignment window keeps bounded texts, the
// reassignment window keeps the pieces whole and sends a second key with each patient.
enum class TPatientLayout { MultipleAssignment, Reassignment };

// One list built on the server: its job number and kind, the total of entries, and the bounds
// (from 1, both inclusive) of the block in hand.
struct TPatientListJob {
  QString JobNumber;
  QString JobKind;
  int Total = 0;
  int BlockStart = 1;
  int BlockEnd = PatientBlockSize;
};

// The pieces of one patient line ("^" pieces: 1 entry number, 2 name, 3 second key, 4 kept).
// A QObject so that the list box owning it can be watched freeing it.
class TPatientID : public QObject {
  Q_OBJECT
 public:
  // Multiple assignment: name up to 50, entry number and piece 4 up to 20 characters.
  // Reassignment: the four pieces whole.
  TPatientID(const QString& line, TPatientLayout layout);

  TPatientLayout Layout() const { return layout_; }
  const QString& Name() const { return name_; }
  const QString& DFN() const { return dfn_; }
  const QString& Piece4() const { return piece4_; }
  const QString& Piece3() const { return piece3_; }  // empty in the multiple assignment form

  // The longest key a selection job takes.
  static constexpr int MaxEntryKeyLength = 20;

  // The key sent to a selection job: the entry number, or in reassignment entry number "^"
  // piece 3. Never cut: a cut reassignment key would name another assignment, so a key longer
  // than MaxEntryKeyLength must not be sent at all (see EntryKeyFits).
  QString EntryKey() const;
  bool EntryKeyFits() const { return EntryKey().size() <= MaxEntryKeyLength; }

 private:
  TPatientLayout layout_;
  QString name_, dfn_, piece4_, piece3_;
};

}  // namespace zepa::session
