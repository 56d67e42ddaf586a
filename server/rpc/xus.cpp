// Sign-on: server identity, introduction, access and verify codes, verify-code change,
// divisions and the user's details.
#include <string>
#include <vector>

#include "common/piece.h"
#include "server/auth/codes.h"
#include "server/auth/verify_rules.h"
#include "server/rpc/procedures.h"
#include "server/rpc/sign_on.h"

namespace zepa::rpc {
namespace {

using auth::CodeCheck;
using auth::User;

// Lines 0 to 5 of the "XUS AV CODE" answer, then the post-sign-on message lines. Line 4, which
// clients need not read, holds after a failed try the number of failures still allowed before
// the lock-out, so that a client can warn before the last one.
Reply SignOnAnswer(std::string duz, bool refused, bool expired, std::string message,
                   std::string tries_left = "", const std::vector<std::string>& after = {}) {
  std::vector<std::string> lines = {std::move(duz),        refused ? "1" : "0",
                                    expired ? "1" : "0",   std::move(message),
                                    std::move(tries_left), std::to_string(after.size())};
  lines.insert(lines.end(), after.begin(), after.end());
  return Reply::Lines(std::move(lines));
}

std::string LockedOutText(const SignOnLockout::Refusal& r) {
  auto minutes = (r.left.count() + 59) / 60;
  return std::string("Too many failed sign-on attempts ") +
         (r.whom == SignOnLockout::Refusal::Address ? "from this address" : "for this account") +
         ". Try again in " + std::to_string(minutes) + (minutes == 1 ? " minute." : " minutes.");
}

// The division a user starts in: the default one, or the only one.
std::string StartingStation(const User& u) {
  if (const auth::Division* d = u.DefaultDivision()) return d->station;
  return u.divisions.size() == 1 ? u.divisions.front().station : std::string();
}

}  // namespace

void SignOn(const Request& req, const User& u) {
  req.session.duz = u.duz;
  req.session.changing.reset();
  req.session.station = StartingStation(u);
  req.session.locks.SetHolder(u.name);
  req.Note("signed on as " + u.name + " (user " + std::to_string(u.duz) + ")");
}

namespace {

Reply SignonSetup(const Request& req) {
  const Settings& s = req.services.settings;
  std::vector<std::string> lines = {s.server_name,          s.volume, s.uci,
                                    std::to_string(s.port), "0",      req.session.duz ? "1" : "0"};
  // With single sign-on offered, "-1" sends the client to the proxies named after it.
  if (!req.session.duz && SingleSignOnOffered(s)) {
    lines[5] = "-1";
    lines.insert(lines.end(), s.sso_proxies.begin(), s.sso_proxies.end());
  }
  return Reply::Lines(std::move(lines));
}

Reply IntroMessage(const Request&) {
  return Reply::Lines({
      "Welcome to the ZEPA primary-care team server.",
      "",
      "This system is for authorised users only. Activity is logged.",
      "Help and training material: https://zepa.example.org/help",
  });
}

// Who is locked out, for the log.
std::string LockedOutWhom(const SignOnLockout::Refusal& r, const SessionState& s) {
  return r.whom == SignOnLockout::Refusal::Address ? s.peer : "the account";
}

Reply LockedOutAnswer(const Request& req, const SignOnLockout::Refusal& refused) {
  req.Note("sign-on refused from " + req.session.peer + ": " + LockedOutWhom(refused, req.session) +
           " is locked out");
  return SignOnAnswer("0", true, false, LockedOutText(refused));
}

Reply AccessVerifyCode(const Request& req) {
  SessionState& s = req.session;
  s.SignOff();
  SignOnLockout& lockout = req.services.lockout;
  std::string codes;
  bool readable = Decipher(req.Literal(0), codes, req.services.cipher);
  size_t semi = readable ? codes.find(';') : std::string::npos;
  // The account is known by the digest of its access code, whether or not one has that code,
  // so the lock-out tells nobody which codes are in use.
  SignOnLockout::Attempt attempt{
      s.peer, semi == std::string::npos ? "" : auth::AccessCodeDigest(codes.substr(0, semi)),
      SignOnLockout::Clock::now()};
  if (auto refused = lockout.Begin(attempt)) return LockedOutAnswer(req, refused);
  auth::CodeResult result;
  if (semi != std::string::npos)
    result = req.services.users.CheckCodes(codes.substr(0, semi), codes.substr(semi + 1));
  switch (result.check) {
    case CodeCheck::NoMatch: {
      auto failure = lockout.Fail(attempt, SignOnLockout::Clock::now());
      if (failure.locked) {
        req.Note("sign-on failed from " + s.peer + "; " + LockedOutWhom(failure.locked, s) +
                 " is now locked out");
        return SignOnAnswer("0", true, false, LockedOutText(failure.locked));
      }
      req.Note("sign-on failed from " + s.peer);
      return SignOnAnswer("0", false, false, "Not a valid ACCESS CODE/VERIFY CODE pair.",
                          std::to_string(failure.tries_left));
    }
    case CodeCheck::Expired:
      if (auto refused = lockout.Succeed(attempt, SignOnLockout::Clock::now()))
        return LockedOutAnswer(req, refused);
      s.changing = result.duz;
      req.Note("verify code of user " + std::to_string(result.duz) + " has expired");
      return SignOnAnswer("0", false, true, "Your verify code has expired and must be changed.");
    case CodeCheck::Valid:
      break;
  }
  if (auto refused = lockout.Succeed(attempt, SignOnLockout::Clock::now()))
    return LockedOutAnswer(req, refused);
  auto user = req.services.users.Find(result.duz);
  if (!user) throw std::runtime_error("account vanished during sign-on");
  SignOn(req, *user);
  return SignOnAnswer(std::to_string(user->duz), false, false, "Signed on as " + user->name + ".",
                      "", user->messages);
}

Reply ChangeVerifyCode(const Request& req) {
  auto fail = [](std::string why) { return Reply::Lines({"1", std::move(why)}); };
  // Enciphered codes never hold "^", so exactly three pieces arrive unless a code itself held one.
  std::vector<std::string> parts = Pieces(req.Literal(0), "^");
  if (parts.size() != 3)
    return fail("The verify codes could not be read; a verify code may not hold \"^\".");
  std::vector<std::string> codes(3);
  for (size_t i = 0; i < 3; ++i)
    if (!Decipher(parts[i], codes[i], req.services.cipher))
      return fail("The verify codes could not be read.");
  if (std::string why = auth::NewVerifyCodeProblem(codes[0], codes[1], codes[2]); !why.empty())
    return fail(why);
  SessionState& s = req.session;
  int64_t duz = s.duz ? *s.duz : *s.changing;
  // Wrong current codes count towards the lock-out as failed sign-ons do.
  SignOnLockout& lockout = req.services.lockout;
  SignOnLockout::Attempt attempt{s.peer, "user " + std::to_string(duz),
                                 SignOnLockout::Clock::now()};
  if (auto refused = lockout.Begin(attempt)) {
    req.Note("verify code change refused: " + LockedOutWhom(refused, s) + " is locked out");
    return fail(LockedOutText(refused));
  }
  auto expires = auth::Clock::now() + req.services.settings.verify_lifetime;
  switch (req.services.users.ChangeVerify(duz, codes[0], codes[1], expires)) {
    case auth::VerifyChange::WrongCurrent: {
      auto failure = lockout.Fail(attempt, SignOnLockout::Clock::now());
      req.Note("verify code change refused: wrong current code");
      return fail(failure.locked ? LockedOutText(failure.locked)
                                 : "The current verify code is not correct.");
    }
    case auth::VerifyChange::SameAsAccess:
      if (auto refused = lockout.Succeed(attempt, SignOnLockout::Clock::now()))
        return fail(LockedOutText(refused));
      return fail("The verify code must differ from the access code.");
    case auth::VerifyChange::Changed:
      // Filed already; only a session that has the right codes gets this far.
      lockout.Succeed(attempt, SignOnLockout::Clock::now());
      break;
  }
  req.Note("verify code changed for user " + std::to_string(duz));
  if (!s.duz) {
    auto user = req.services.users.Find(duz);
    if (!user) throw std::runtime_error("account vanished during the verify code change");
    SignOn(req, *user);
  }
  return Reply::Lines({"0"});
}

Reply VerifyCodeHelp(const Request&) {
  return Reply::Lines({std::string(auth::VerifyCodeHelp())});
}

Reply DivisionGet(const Request& req) {
  User u = req.SignedOnUser();
  // Only a real choice is offered: a user who works in one division is signed on to it, and
  // told that there is nothing to choose.
  if (u.divisions.size() == 1) {
    req.session.station = u.divisions.front().station;
    return Reply::Lines({"0"});
  }
  std::vector<std::string> lines = {std::to_string(u.divisions.size())};
  for (const auto& d : u.divisions)
    lines.push_back(std::to_string(d.ien) + "^" + d.name + "^" + d.station + "^" +
                    (d.is_default ? "1" : "0"));
  return Reply::Lines(std::move(lines));
}

Reply DivisionSet(const Request& req) {
  std::string station = req.Literal(0);
  if (!req.SignedOnUser().FindDivision(station)) return Reply::Lines({"0"});
  req.session.station = station;
  return Reply::Lines({"1"});
}

Reply UserInfo(const Request& req) {
  User u = req.SignedOnUser();
  std::string division;
  if (const auth::Division* d = u.FindDivision(req.session.station))
    division = std::to_string(d->ien) + "^" + d->name + "^" + d->station;
  return Reply::Lines({std::to_string(u.duz), u.name, u.full_name, division, u.title, u.service,
                       u.language, std::to_string(u.timeout_seconds)});
}

const Procedure kProcedures[] = {
    {"XUS SIGNON SETUP", SignonSetup, Need::Nothing},
    {"XUS INTRO MSG", IntroMessage, Need::Nothing},
    {"XUS AV CODE", AccessVerifyCode, Need::Nothing},
    {"XUS AV HELP", VerifyCodeHelp, Need::Nothing},
    {"XUS CVC", ChangeVerifyCode, Need::Identity},
    {"XUS DIVISION GET", DivisionGet},
    {"XUS DIVISION SET", DivisionSet},
    {"XUS GET USER INFO", UserInfo},
};

}  // namespace

std::span<const Procedure> XusProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
