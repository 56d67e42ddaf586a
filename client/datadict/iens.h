// Entry-number conventions shared by every data-dictionary component and control.
#pragma once

#include <QString>

#include "client/broker/piece.h"

// An IENS as stored: a nonempty value gets a closing "," when it lacks one ("12" -> "12,");
// an empty value stays empty; "+1," is unchanged.
QString NormalizeIENS(const QString& iens);

namespace zepa::datadict {

using zepa::Piece;
// The number of "^" pieces of a line: the number of "^" plus one.
int PieceCount(const QString& line);
// A count held in a piece; an empty or non-numeric piece counts as 0.
int PieceCountValue(const QString& line, int n);

}  // namespace zepa::datadict
