// PieceOf: the piece routine of the windows that want the whole text back for piece 0.
#pragma once

#include <QString>

namespace zepa::session {

// The n-th piece (from 1) of `text` cut at `delimiter`, which may be longer than one character;
// "" past the last piece. Piece 0, an empty text and an empty delimiter give the text itself.
QString PieceOf(const QString& text, const QString& delimiter, int n);

}  // namespace zepa::session
