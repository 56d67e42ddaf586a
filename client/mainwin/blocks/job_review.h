// The review before a team or position is inactivated: the server builds the list of patients
// still assigned, and when there are any the first block is shown in the review window and the
// inactivation is stopped.
#pragma once

#include <QString>

#include "client/mainwin/blocks/discharge_memo.h"
#include "client/session/list_calls.h"

namespace zepa::mainwin {

// The review window's texts for a team ("SCMC BLD TEAM PAT LIST", kind "SCTEAM").
inline const TReviewTexts TeamReviewTexts{
    QStringLiteral("Review active and future team assignments"), QStringLiteral("Patient(s):"),
    QStringLiteral("          Current or future team assignment(s) must be discharged"),
    QStringLiteral("     before the team can be inactivated.")};

// The review window's texts for a position ("SCMC BLD POS PAT LIST", kind "SCPOS").
inline const TReviewTexts PositionReviewTexts{
    QStringLiteral("Review active and future position assignments"), QStringLiteral("Patient(s):"),
    QStringLiteral("        Current or future position assignment(s) must be discharged"),
    QStringLiteral("   before the position can be inactivated.")};

// True when `builder` reports no patient. Otherwise the first block of the list (kind
// `jobKind`) is shown in the review window with `texts` and the review fails. Any error on the
// way shows "Unable to review assignments" in the status line and fails the review.
bool ReviewJobPatients(const QString& builder, const session::Subscripts& subscripts,
                       const QString& jobKind, const TReviewTexts& texts);

// A review line: the name (piece 2) cut to 30 and padded to 31 characters, a tab, piece 6.
QString ReviewLine(const QString& patientLine);

}  // namespace zepa::mainwin
