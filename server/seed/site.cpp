#include "server/seed/site.h"

#include <algorithm>
#include <stdexcept>

#include "common/piece.h"
#include "server/auth/global_user_store.h"
#include "server/auth/server_filing.h"
#include "server/dd/index_nodes.h"
#include "server/dd/index_scan.h"
#include "server/dd/primary_care_gaps.h"
#include "server/dd/record_view.h"
#include "server/rpc/site_records.h"

namespace zepa::seed {
namespace {

std::string YesNo(bool b) {
  return b ? "1" : "0";
}

std::string ActiveCode(bool active) {
  return active ? "1" : "0";
}

}  // namespace

Site::Site(store::Connection& connection)
    : globals_(connection), ctx_(auth::ServerContext(connection)) {}

std::string Site::Add(std::string_view file, const Fields& fields, std::string_view parent) {
  if (direct_) return Write(file, fields, parent);
  std::string iens = "+1," + (parent.empty() ? std::string() : std::string(parent) + ",");
  auth::ServerFiling f;
  for (const auto& [field, value] : fields)
    if (!value.empty()) f.Set(file, field, iens, value);
  ++added_[std::string(file)];
  return f.File(ctx_).at("+1");
}

std::string Site::Write(std::string_view file, const Fields& fields, std::string_view parent) {
  const dd::Dictionary& dict = *ctx_.dd;
  const dd::FileDef& def = *dict.Find(file);
  std::vector<std::string> parents;
  if (!parent.empty()) parents.emplace_back(parent);
  dd::FileLocation where = *dd::Locate(dict, def, parents);
  // The number after the last one the file's header records (the filer keeps it there too), or
  // after its highest entry when it has no header yet.
  store::GlobalRef header = where.root.Child("0");
  std::vector<std::string> head =
      Pieces(globals_.Get(header).value_or(def.name + "^" + def.number), "^");
  head.resize(std::max<size_t>(head.size(), 3));
  long long last = 0;
  if (!head[2].empty())
    last = std::stoll(head[2]);
  else
    dd::EntryNumbers(globals_, where.root, true, std::nullopt, [&](const std::string& highest) {
      last = std::stoll(highest);
      return false;
    });
  std::string ien = std::to_string(last + 1);
  head[2] = ien;
  globals_.Set(header, Join(head, "^"));

  std::map<std::string, std::vector<std::string>> nodes;
  for (const auto& [number, value] : fields) {
    if (value.empty()) continue;
    const dd::Field& field = *def.FindField(number);
    std::vector<std::string>& pieces = nodes[field.node];
    if (static_cast<int>(pieces.size()) < field.piece) pieces.resize(field.piece);
    pieces[field.piece - 1] = value;
  }
  store::GlobalRef entry = where.root.Child(ien);
  for (const auto& [node, pieces] : nodes) globals_.Set(entry.Child(node), Join(pieces, "^"));
  dd::RecordView written(dict, globals_, where, ien, ctx_.Today());
  for (const dd::IndexNode& n : dd::IndexNodes(written)) globals_.Set(n.ref, n.value);
  dd::PrimaryCareGapChanges gaps;
  gaps.Note(def, {}, dd::PartOf(written));
  gaps.Keep(globals_, dict, ctx_.Today());
  ++added_[std::string(file)];
  return ien;
}

void Site::Text(std::string_view file, const std::string& ien, std::string_view field,
                const std::vector<std::string>& lines) {
  if (!lines.empty()) auth::ServerFiling().Text(file, field, ien + ",", lines).File(ctx_);
}

std::string Site::Named(std::string_view file, const std::string& name) {
  std::string found;
  dd::IndexScan(globals_, dd::TopLevelRoot(*ctx_.dd, file).Child("B"), false)
      .Entries(name, std::nullopt, [&](const std::string& ien) {
        found = ien;
        return false;
      });
  if (found.empty())
    throw std::logic_error("the seed has no " + name + " in file " + std::string(file));
  return found;
}

std::string Site::Institution(const std::string& name, const std::string& station) {
  return Add("4", {{".01", name}, {"99", station}});
}

std::string Site::Reason(const std::string& name, const std::vector<std::string>& usages) {
  std::string ien = Add("403.44", {{".01", name}, {".02", "0"}});
  for (const std::string& u : usages) Add("403.441", {{".01", u}}, ien);
  return ien;
}

std::string Site::Person(const auth::User& profile) {
  ++added_["200"];
  return std::to_string(auth::AddPerson(ctx_, globals_, profile));
}

std::string Site::Patient(const PatientSpec& p) {
  std::string dfn = Add("2", {{".01", p.name},
                              {".02", p.sex},
                              {".03", p.birth},
                              {".09", p.ssn},
                              {".14", p.means_status},
                              {".361", p.eligibility},
                              {".3612", p.verified},
                              {".363", p.long_id}});
  rpc::WritePatientExtras(globals_, dfn, {p.sensitivity, p.means_date, p.means_category});
  return dfn;
}

void Site::Enroll(const std::string& dfn, const std::string& clinic, const std::string& date,
                  const std::string& type, const std::string& discharged) {
  Add("2.001", {{".01", clinic}, {".02", discharged}, {".03", date}, {".04", type}}, dfn);
}

void Site::Appointment(const std::string& dfn, const std::string& clinic, const std::string& when,
                       const std::string& status) {
  rpc::AddAppointment(globals_, {dfn, clinic, when, status});
  ++added_["appointment"];
}

std::string Site::Team(const TeamSpec& t) {
  std::string ien = Add("404.51", {{".01", t.name},
                                   {".02", t.phone},
                                   {".03", t.purpose},
                                   {".05", YesNo(t.primary_care)},
                                   {".06", t.service},
                                   {".07", t.institution},
                                   {".08", t.max},
                                   {".1", YesNo(t.closed)},
                                   {".11", "0"},
                                   {".12", "0"},
                                   {".13", YesNo(t.restrict_consults)}});
  Text("404.51", ien, "50", t.description);
  return ien;
}

std::string Site::Position(const PositionSpec& p) {
  std::string ien = Add("404.57", {{".01", p.name},
                                   {".02", p.team},
                                   {".03", p.role},
                                   {".04", YesNo(p.primary_care)},
                                   {".05", "0"},
                                   {".07", p.room},
                                   {".08", p.max},
                                   {".09", p.clinic},
                                   {".11", p.beeper},
                                   {".12", YesNo(p.preceptor)},
                                   {".13", p.user_class},
                                   {"2.01", "T"},
                                   {"2.02", "T"},
                                   {"2.03", "T"},
                                   {"2.04", "T"}});
  Text("404.57", ien, "1", p.description);
  return ien;
}

std::string Site::Status(std::string_view file, const std::string& owner, const std::string& date,
                         bool active, const std::string& reason) {
  return Add(file, {{".01", owner}, {".02", date}, {".03", ActiveCode(active)}, {".04", reason}});
}

std::string Site::Staff(const std::string& position, const std::string& date,
                        const std::string& person, bool active, const std::string& reason,
                        const std::string& ftee) {
  return Add("404.52", {{".01", position},
                        {".02", date},
                        {".03", person},
                        {".04", ActiveCode(active)},
                        {".05", reason},
                        {".07", date},
                        {".09", ftee}});
}

std::string Site::Preceptor(const std::string& position, const std::string& date, bool active,
                            const std::string& reason, const std::string& preceptor) {
  return Add("404.53", {{".01", position},
                        {".02", date},
                        {".04", ActiveCode(active)},
                        {".05", reason},
                        {".06", preceptor}});
}

std::string Site::TeamAssignment(const std::string& dfn, const std::string& team,
                                 const std::string& date, bool primary_care,
                                 const std::string& discharged, const std::string& user) {
  return Add("404.42", {{".01", dfn},
                        {".02", date},
                        {".03", team},
                        {".08", primary_care ? "1" : "99"},
                        {".09", discharged},
                        {".1", "0"},
                        {".11", user},
                        {".12", date}});
}

std::string Site::PositionAssignment(const std::string& team_assignment,
                                     const std::string& position, const std::string& date,
                                     bool primary_care, const std::string& unassigned,
                                     const std::string& user) {
  return Add("404.43", {{".01", team_assignment},
                        {".02", position},
                        {".03", date},
                        {".04", unassigned},
                        {".05", YesNo(primary_care)},
                        {".06", user},
                        {".07", date}});
}

void Site::WaitList(const std::string& dfn, const std::string& team, const std::string& position,
                    const std::string& date, const std::string& user, const std::string& comment) {
  rpc::AddToWaitList(globals_, {"", dfn, team, position, date, user, comment});
  ++added_["wait list"];
}

std::string Site::Figures() const {
  static const std::map<std::string, std::string> kNouns = {{"2", "patients"},
                                                            {"2.001", "clinic enrollments"},
                                                            {"appointment", "appointments"},
                                                            {"4", "institutions"},
                                                            {"44", "clinics"},
                                                            {"200", "people"},
                                                            {"404.51", "teams"},
                                                            {"404.57", "positions"},
                                                            {"404.52", "staff assignments"},
                                                            {"404.53", "preceptor links"},
                                                            {"404.42", "team assignments"},
                                                            {"404.43", "position assignments"},
                                                            {"wait list", "waiting-list entries"},
                                                            {"404.92", "report definitions"},
                                                            {"403.44", "reasons"}};
  std::string out;
  for (const auto& [file, noun] : kNouns) {
    auto it = added_.find(file);
    if (it == added_.end()) continue;
    out += (out.empty() ? "" : ", ") + std::to_string(it->second) + " " + noun;
  }
  return out;
}

}  // namespace zepa::seed
