/*
 * Decides whether an inactivation may proceed. A builder call returns a job number and a patient
 * count; a count below 1 passes, otherwise the first block is read, formatted and shown modally,
 * and the answer is false. Exceptions derived from std::exception also end in false.
 */
#include "client/mainwin/blocks/job_review.h"

#include <exception>

#include "client/datadict/iens.h"
#include "client/session/patient_id.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"

namespace zepa::mainwin {
namespace {

constexpr int kNameWidth = 30;

}  // namespace

QString ReviewLine(const QString& patientLine) {
  // Padding to one more than the cut keeps a space after the longest name: 35 characters become 30
  // plus 1 space, 8 become 8 plus 23.
  return datadict::Piece(patientLine, 2).left(kNameWidth).leftJustified(kNameWidth + 1) +
         QLatin1Char('\t') + datadict::Piece(patientLine, 6);
}

bool ReviewJobPatients(const QString& builder, const session::Subscripts& subscripts,
                       const QString& jobKind, const TReviewTexts& texts) {
  try {
    const QString line = session::CallWithList(builder, subscripts).value(0);
    // A count that is not a number, an empty one included, cannot let the inactivation through.
    const QString total = datadict::Piece(line, 2);
    if (session::ToInteger(total) < 1) return true;
    const QStringList patients = session::ReadBlockLines(jobKind, datadict::Piece(line, 1), 1,
                                                         session::PatientBlockSize, total);
    QStringList lines;
    lines.reserve(patients.size());
    for (const QString& patient : patients) lines << ReviewLine(patient);
    TFRMDISCHARGEMEMO& window = *TFRMDISCHARGEMEMO::Instance();
    window.SetLines(lines);
    window.ShowReviewTexts(texts);
    ui::Exec(window);
    // The window is shared by the program, so the review texts and lines must not stay behind for
    // its next user.
    window.RestoreDesign();
    return false;
  } catch (const std::exception&) {
    session::StatusMessage(QStringLiteral("Unable to review assignments"), false);
    return false;
  }
}

}  // namespace zepa::mainwin
