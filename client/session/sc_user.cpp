/*
 * Loads the signed-on user's record from one "^"-delimited line and keeps its pieces for later
 * calls, such as the query name check, which sends the user's entry number along. A refused answer
 * is shown through the inherited error object.
 */
#include "client/session/sc_user.h"

#include "client/broker/remote_call.h"
#include "client/datadict/iens.h"

namespace {

constexpr int kQueryNameLength = 50;
constexpr int kAnswerLength = 20;

}  // namespace

bool TScUser::Load(TRPCBroker& broker) {
  return ReadRecord(zepa::broker::CallLines(broker, QStringLiteral("SCUT GET USER RECORD"),
                                            {QStringLiteral("CURRENT USER")}));
}

bool TScUser::ReadRecord(const QStringList& answer) {
  // Only these three fields are cleared before the answer is judged; after a refusal the others
  // still hold what the previous record gave them.
  userIEN_.clear();
  userName_.clear();
  recordLine_.clear();
  const QString line = answer.value(0);
  auto piece = [&](int n, int length) { return zepa::datadict::Piece(line, n).left(length); };
  if (piece(1, kAnswerLength) == QLatin1String("0")) {
    Error().Report(answer);
    return false;
  }
  userName_ = piece(2, 50);
  userIEN_ = piece(1, 20);
  defaultQueryIEN_ = piece(3, 20);
  defaultQueryName_ = piece(4, 50);
  accountText_ = piece(5, 20);
  secondAccountText_ = piece(6, 20);
  serverText_ = piece(7, 20);
  unused_ = piece(8, 20);
  defaultInstitution_ = piece(9, 50);
  recordLine_ = line;
  return true;
}

QString TScUser::CheckQueryName(TRPCBroker& broker, const QString& queryName) const {
  const QStringList answer =
      zepa::broker::CallLines(broker, QStringLiteral("SCRP QUERY CHECK NAME"),
                              {queryName.left(kQueryNameLength), userIEN_});
  return answer.value(0).left(kAnswerLength);
}
