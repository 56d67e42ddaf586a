// The paging of a bulk window's patient lists: building a list on the server and reading it
// block by block into the source list box, the "&Next Block" rule, and sending the picked
// patients back as a selection job. One object serves one window and works on its list boxes,
// its count label and its "&Next Block" button.
//
// Broker errors are not caught here; they reach the application's exception handler. The one
// exception is a list the server no longer holds: the user is told so plainly and offered to
// build it again.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "client/session/list_calls.h"
#include "client/session/patient_id.h"

class QAbstractButton;
class QLabel;

namespace zepa::mainwin {

class TPatientListBox;

class TPatientBlocks {
 public:
  TPatientBlocks(TPatientListBox& source, TPatientListBox& destination, QLabel& count,
                 QAbstractButton& nextBlock, session::TPatientLayout layout);

  const session::TPatientListJob& Job() const { return job_; }

  // Builds the list with `builder` and shows its total. No patients: shows `noPatientsMessage`
  // and empties the source list. Otherwise empties both lists and reads the first block of the
  // job kind `jobKind`. A total that is not a number raises EConvertError before anything
  // changes.
  void BuildPatientList(const QString& builder, const session::Subscripts& subscripts,
                        const QString& jobKind, const QString& noPatientsMessage);
  // Reads entries `blockStart` to `blockEnd` of the job into the source list, leaving out the
  // patients (entry keys) the destination list already holds; "&Next Block" is enabled while the
  // source list holds fewer entries than the total. When the server no longer holds the list, asks
  // whether to build it again: Yes builds it as it was last built, No leaves the source list empty
  // and "&Next Block" disabled.
  void ReadPatientBlock(const QString& jobKind, int blockStart, int blockEnd);
  // The "&Next Block" button: refused with a warning while the destination list holds entries;
  // otherwise the source list is emptied and the next block is read.
  void NextPatientBlock(const QString& jobKind);
  // Opens a selection job with `procedure` and sends it the keys one call each, showing
  // "Sending patient N of M" in a progress dialog that holds the window. The selection job
  // number, or nothing when the server opened no job or the user cancelled the sending.
  std::optional<QString> SendPatientSelection(const QString& procedure, const QStringList& keys);

 private:
  struct Build {
    QString builder;
    session::Subscripts subscripts;
    QString jobKind;
    QString noPatientsMessage;
  };

  void UpdateNextBlock();
  // The block's lines; nothing when the server no longer holds the job.
  std::optional<QStringList> ReadHeldBlock(const QString& jobKind, int blockStart, int blockEnd);
  void OfferRebuild();

  TPatientListBox& source_;
  TPatientListBox& destination_;
  QLabel& count_;
  QAbstractButton& nextBlock_;
  session::TPatientLayout layout_;
  session::TPatientListJob job_;
  std::optional<Build> lastBuild_;
  bool rebuilding_ = false;  // a list built again that is gone at once is not offered again
};

}  // namespace zepa::mainwin
