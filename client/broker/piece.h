// The "^" piece routine of the whole client.
#pragma once

#include <QString>

namespace zepa {

// The n-th "^" piece of a line (counted from 1); empty for n below 1 and past the last piece.
QString Piece(const QString& line, int n);

}  // namespace zepa
