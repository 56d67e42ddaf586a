/*
 * Moves patients between the server's job lists and two list boxes. BuildPatientList starts a job
 * and stores its number, kind and total in job_, which the block reads then depend on, so it has
 * to come first. Each block fills the source box without the entries already picked in the
 * destination. When the server has dropped the list, the stored build request lets the user build
 * it again. SendPatientSelection goes the other way and sends picked keys under a job of its own.
 */
#include "client/mainwin/blocks/patient_blocks.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSet>

#include "client/broker/broker_error.h"
#include "client/broker/remote_call.h"
#include "client/datadict/iens.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "common/patient_lists.h"

namespace zepa::mainwin {
namespace {

// The multiple assignment window keeps this much of a job number.
constexpr int kJobNumberWidth = 30;

const QString kListGone = QStringLiteral("The server no longer holds this patient list.");

}  // namespace

// Keeps references to the widgets, so they must outlive this object.
TPatientBlocks::TPatientBlocks(TPatientListBox& source, TPatientListBox& destination, QLabel& count,
                               QAbstractButton& nextBlock, session::TPatientLayout layout)
    : source_(source),
      destination_(destination),
      count_(count),
      nextBlock_(nextBlock),
      layout_(layout) {}

void TPatientBlocks::BuildPatientList(const QString& builder, const session::Subscripts& subscripts,
                                      const QString& jobKind, const QString& noPatientsMessage) {
  const QStringList lines = session::CallWithList(builder, subscripts);
  // Stored once the call has returned, so a builder call that throws leaves the earlier request in
  // place for a rebuild.
  lastBuild_ = Build{builder, subscripts, jobKind, noPatientsMessage};
  const QString line = lines.value(0);
  QString number = datadict::Piece(line, 1);
  if (layout_ == session::TPatientLayout::MultipleAssignment) number.truncate(kJobNumberWidth);
  const QString totalPiece = datadict::Piece(line, 2);
  // An empty count piece is taken as 0 and leads to the message that there are no patients,
  // without going through ToInteger.
  const int total = totalPiece.isEmpty() ? 0 : session::ToInteger(totalPiece);
  job_.JobNumber = number;
  job_.JobKind = jobKind;
  job_.Total = total;
  count_.setText(QString::number(total));
  if (total == 0) {
    ui::MessageDlg(ui::MsgKind::Information, noPatientsMessage, ui::Button::Ok);
    source_.clear();
    // With a total of 0 the test 0 < 0 fails, which disables the next-block button.
    UpdateNextBlock();
    return;
  }
  source_.clear();
  // Picks from the former list are dropped before the read; otherwise their keys would keep the
  // same patients out of the new source list.
  destination_.clear();
  ReadPatientBlock(jobKind, 1, session::PatientBlockSize);
}

void TPatientBlocks::ReadPatientBlock(const QString& jobKind, int blockStart, int blockEnd) {
  job_.JobKind = jobKind;
  job_.BlockStart = blockStart;
  job_.BlockEnd = blockEnd;
  // The job number and total come from job_, not from the arguments. No value means the server has
  // dropped the list, while an empty list is a normal answer.
  const std::optional<QStringList> lines = ReadHeldBlock(jobKind, blockStart, blockEnd);
  if (!lines) {
    OfferRebuild();
    return;
  }
  // The same patient (the same assignment in the reassignment form) is left out; another
  // patient of the same name is not.
  const QStringList taken = destination_.EntryKeys();
  // Both iterators must come from the same list, hence the named copy of the keys. The set saves
  // searching that list for every patient line.
  const QSet<QString> picked(taken.begin(), taken.end());
  source_.setUpdatesEnabled(false);
  for (const QString& line : *lines) {
    if (line.isEmpty()) continue;  // a blank line names no patient
    auto patient = std::make_unique<session::TPatientID>(line, layout_);
    if (!picked.contains(patient->EntryKey())) source_.AddPatient(std::move(patient));
  }
  source_.setUpdatesEnabled(true);
  UpdateNextBlock();
}

void TPatientBlocks::NextPatientBlock(const QString& jobKind) {
  // Picks have to be saved or removed first, so nothing is read and the block bounds stay put
  // while the destination holds entries.
  if (destination_.count() > 0) {
    ui::MessageDlg(ui::MsgKind::Warning,
                   QStringLiteral("Please save currently selected entries\rbefore selecting the "
                                  "next block of patients."),
                   ui::Button::Ok);
    return;
  }
  source_.clear();
  // Both bounds move by one block size: with a size of 100, 1 to 100 becomes 101 to 200.
  ReadPatientBlock(jobKind, job_.BlockStart + session::PatientBlockSize,
                   job_.BlockEnd + session::PatientBlockSize);
}

std::optional<QString> TPatientBlocks::SendPatientSelection(const QString& procedure,
                                                            const QStringList& keys) {
  TRPCBroker& broker = session::Broker();
  // The start marker, sent with its quotation marks, asks for a new job; the first answer line is
  // its number, which prefixes each patient sent later.
  QString job = broker::CallLines(broker, procedure, {QStringLiteral("\"[Start]\"")}).value(0);
  // An empty answer opens no job any more than "0" does: nothing could be filed under it.
  if (job == QLatin1String("0") || job.isEmpty()) {
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Unable to build patient list on server"),
                   ui::Button::Ok);
    return std::nullopt;
  }
  if (layout_ == session::TPatientLayout::MultipleAssignment) job.truncate(kJobNumberWidth);
  session::StatusMessage(QStringLiteral("Building Patient List..."), false);
  // One call per patient can take a while on a slow link: the progress keeps the windows
  // painted and holds them, and Cancel stops before anything is filed.
  const int total = static_cast<int>(keys.size());
  QProgressDialog progress(QString(), QStringLiteral("Cancel"), 0, total, source_.window());
  progress.setObjectName(QStringLiteral("dlgSendPatients"));
  progress.setWindowTitle(QStringLiteral("Sending Patients"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  // With auto reset on, reaching the maximum would reset the dialog and clear its cancelled flag,
  // so the check after the loop would miss a late Cancel.
  progress.setAutoReset(false);
  progress.show();
  for (int i = 0; i < total; ++i) {
    progress.setLabelText(QStringLiteral("Sending patient %1 of %2").arg(i + 1).arg(total));
    // On a modal progress dialog setValue also processes pending events, so a click on Cancel is
    // noticed by the check that follows and before this patient is sent.
    progress.setValue(i);
    if (progress.wasCanceled()) {
      session::StatusMessage(QStringLiteral("Sending cancelled: nothing was filed."), false);
      return std::nullopt;
    }
    const QString& key = keys[i];
    // Each call carries one patient as job number, caret and key: job 57 with key 12 goes out as
    // "57^12".
    const QStringList answer = broker::CallLines(broker, procedure, {job + QLatin1Char('^') + key});
    if (answer.value(0) == QLatin1String("0")) {
      ui::MessageDlg(ui::MsgKind::Error, QStringLiteral("Could not continue processing patients"),
                     ui::Button::Ok);
      break;
    }
  }
  progress.setValue(total);
  // A Cancel given while the last patient went still keeps the filing from going.
  if (progress.wasCanceled()) {
    session::StatusMessage(QStringLiteral("Sending cancelled: nothing was filed."), false);
    return std::nullopt;
  }
  return job;
}

std::optional<QStringList> TPatientBlocks::ReadHeldBlock(const QString& jobKind, int blockStart,
                                                         int blockEnd) {
  try {
    return session::ReadBlockLines(jobKind, job_.JobNumber, blockStart, blockEnd,
                                   QString::number(job_.Total));
  } catch (const EBrokerError& e) {
    // The server's text comes as the function text of an M error.
    if (e.ErrorCode() != broker::kServerErrorCode ||
        e.FunctionText() != QLatin1String(kPatientListGone))
      throw;
    return std::nullopt;
  }
}

void TPatientBlocks::OfferRebuild() {
  // The list is gone, so no further block can be read from it. The button stays off if the user
  // declines, and a rebuild sets it anew.
  nextBlock_.setEnabled(false);
  // A rebuild reads its first block at once and can land here again. The flag then limits the
  // answer to a warning, so questions and rebuilds cannot nest.
  if (!lastBuild_ || rebuilding_) {
    ui::MessageDlg(ui::MsgKind::Warning, kListGone, ui::Button::Ok);
    return;
  }
  const QString question = kListGone + QStringLiteral("\rDo you want to build it again?");
  if (ui::MessageDlg(ui::MsgKind::Confirmation, question, ui::Button::Yes | ui::Button::No) !=
      ui::Button::Yes)
    return;
  // BuildPatientList takes references and overwrites lastBuild_ itself, so it is given a separate
  // copy.
  const Build build = *lastBuild_;
  rebuilding_ = true;
  // The guard resets the flag even when the rebuild throws; otherwise later losses of the list
  // would offer no rebuild.
  const auto done = qScopeGuard([this] { rebuilding_ = false; });
  BuildPatientList(build.builder, build.subscripts, build.jobKind, build.noPatientsMessage);
}

void TPatientBlocks::UpdateNextBlock() {
  nextBlock_.setEnabled(source_.count() < job_.Total);
}

}  // namespace zepa::mainwin
