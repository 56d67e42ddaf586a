/*
 * Cuts one list line into its pieces and forms the key for a selection job; the layout given at
 * construction decides both.
 */
#include "client/session/patient_id.h"

#include "client/datadict/iens.h"

namespace zepa::session {
namespace {

constexpr int kNameWidth = 50;
constexpr int kKeyWidth = TPatientID::MaxEntryKeyLength;

}  // namespace

TPatientID::TPatientID(const QString& line, TPatientLayout layout)
    : layout_(layout),
      name_(datadict::Piece(line, 2)),
      dfn_(datadict::Piece(line, 1)),
      piece4_(datadict::Piece(line, 4)) {
  if (layout == TPatientLayout::MultipleAssignment) {
    name_.truncate(kNameWidth);
    dfn_.truncate(kKeyWidth);
    piece4_.truncate(kKeyWidth);
  } else {
    piece3_ = datadict::Piece(line, 3);
  }
}

QString TPatientID::EntryKey() const {
  if (layout_ == TPatientLayout::MultipleAssignment) return dfn_;
  // With entry number 12 and a piece 3 of 7 the key is "12^7", four of the twenty characters
  // allowed.
  return dfn_ + QLatin1Char('^') + piece3_;
}

}  // namespace zepa::session
