/*
 * Holds the shared field-number constants and the data dictionary to one list, in both directions.
 * kNamed sets each constant beside the number written out by hand and the identifier it goes by.
 * One test goes from each row to the dictionary and compares number and name; the other goes from
 * the dictionary's tables back to the rows. A new dictionary field therefore needs a row in
 * kNamed, and a renumbered or renamed one fails until the constant, the row and the dictionary
 * agree again.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "common/dd_numbers.h"
#include "server/dd/dictionary.h"
#include "server/dd/files/files.h"

namespace zepa::dd {
namespace {

// A named number: the file, the field's name in code, the number it must stay (stored
// entries and the wire carry it) and the name the field goes by in code.
struct Named {
  // field is filled from the header's constant and number from the literal in the row, so
  // comparing the two catches a constant that was changed by itself. All four are text because
  // field numbers are names and not quantities: ".1" and ".10" would be equal as numbers but are
  // different strings to a lookup.
  std::string file, field, number, identifier;
};

// The # operator turns the constant's own spelling into the identifier, so the two cannot drift
// apart: NAMED(team, kPurpose, ".03") yields the file of team, the value of team::kPurpose, ".03"
// and "kPurpose". A row whose constant has been removed or renamed in the header stops the build.
// The number has to stay a literal; taking it from the constant too would make the comparison in
// the test compare a value with itself.
#define NAMED(file_ns, field, number) \
  { dd_numbers::file_ns::kFile, dd_numbers::file_ns::field, number, #field }
// Team history and position history share the field constants of status_history, so only kFile
// comes from the namespace given. Their owner field cannot use this macro: the constant is kOwner
// for both, while the dictionary's names give kTeam in one file and kPosition in the other. Those
// two rows are therefore written out in full.
#define HISTORY(file_ns, field, number) \
  { dd_numbers::file_ns::kFile, dd_numbers::status_history::field, number, #field }

// Every field the shared header names, with the number it holds.
const Named kNamed[] = {
    NAMED(patient, kName, ".01"),
    NAMED(patient, kSex, ".02"),
    NAMED(patient, kDateOfBirth, ".03"),
    NAMED(patient, kSocialSecurityNumber, ".09"),
    NAMED(patient, kCurrentMeansTestStatus, ".14"),
    NAMED(patient, kPrimaryEligibilityCode, ".361"),
    NAMED(patient, kEligibilityVerificationDate, ".3612"),
    NAMED(patient, kPrimaryLongId, ".363"),
    NAMED(patient, kShortId, "2"),
    NAMED(patient, kClinicEnrollment, "10"),
    NAMED(clinic_enrollment, kClinic, ".01"),
    NAMED(clinic_enrollment, kDateDischarged, ".02"),
    NAMED(clinic_enrollment, kDateEnrolled, ".03"),
    NAMED(clinic_enrollment, kEnrollmentType, ".04"),
    NAMED(terminal_type, kName, ".01"),
    NAMED(device, kName, ".01"),
    NAMED(device, kLocationOfTerminal, "1"),
    NAMED(device, kSubtype, "3"),
    NAMED(mail_group, kName, ".01"),
    NAMED(mail_group, kType, "4"),
    NAMED(mail_group, kDescription, "3"),
    NAMED(institution, kName, ".01"),
    NAMED(institution, kStationNumber, "99"),
    NAMED(clinic_stop, kName, ".01"),
    NAMED(clinic_stop, kAmisReportingStopCode, "1"),
    NAMED(clinic_stop, kInactiveDate, "2"),
    NAMED(ward_location, kName, ".01"),
    NAMED(ward_location, kService, ".03"),
    NAMED(ward_location, kHospitalLocation, "44"),
    NAMED(hospital_location, kName, ".01"),
    NAMED(hospital_location, kAbbreviation, "1"),
    NAMED(hospital_location, kType, "2"),
    NAMED(hospital_location, kInstitution, "3"),
    NAMED(hospital_location, kStopCodeNumber, "8"),
    NAMED(hospital_location, kInactivateDate, "2505"),
    NAMED(hospital_location, kReactivateDate, "2506"),
    NAMED(facility_treating_specialty, kName, ".01"),
    NAMED(facility_treating_specialty, kAbbreviation, "1"),
    NAMED(service_section, kName, ".01"),
    NAMED(service_section, kAbbreviation, "1"),
    NAMED(service_section, kTypeOfService, "1.7"),
    NAMED(new_person, kName, ".01"),
    NAMED(new_person, kInitial, "1"),
    NAMED(new_person, kSex, "4"),
    NAMED(new_person, kTitle, "8"),
    NAMED(new_person, kServiceSection, "29"),
    NAMED(new_person, kOfficePhone, ".132"),
    NAMED(status_change_reason, kName, ".01"),
    NAMED(status_change_reason, kInactive, ".02"),
    NAMED(status_change_reason, kUsage, "10"),
    NAMED(status_change_reason_usage, kUsage, ".01"),
    NAMED(standard_position, kName, ".01"),
    NAMED(standard_position, kPrimaryCareRole, ".02"),
    NAMED(standard_position, kInactive, ".03"),
    NAMED(standard_position, kRequiresPreceptor, ".04"),
    NAMED(team_purpose, kName, ".01"),
    NAMED(team_purpose, kDescription, "1"),
    NAMED(team_assignment, kPatient, ".01"),
    NAMED(team_assignment, kDateAssigned, ".02"),
    NAMED(team_assignment, kTeam, ".03"),
    NAMED(team_assignment, kTeamAssignmentType, ".08"),
    NAMED(team_assignment, kDateDischarged, ".09"),
    NAMED(team_assignment, kRestrictConsults, ".1"),
    NAMED(team_assignment, kUserWhoEntered, ".11"),
    NAMED(team_assignment, kDateEntered, ".12"),
    NAMED(team_assignment, kUserWhoLastEdited, ".13"),
    NAMED(team_assignment, kDateLastEdited, ".14"),
    NAMED(position_assignment, kPatientTeamAssignment, ".01"),
    NAMED(position_assignment, kTeamPosition, ".02"),
    NAMED(position_assignment, kPositionAssignedDate, ".03"),
    NAMED(position_assignment, kPositionUnassignedDate, ".04"),
    NAMED(position_assignment, kPrimaryCareRole, ".05"),
    NAMED(position_assignment, kUserWhoEntered, ".06"),
    NAMED(position_assignment, kDateEntered, ".07"),
    NAMED(position_assignment, kUserWhoLastEdited, ".08"),
    NAMED(position_assignment, kDateLastEdited, ".09"),
    NAMED(team, kName, ".01"),
    NAMED(team, kTelephoneNumber, ".02"),
    NAMED(team, kPurpose, ".03"),
    NAMED(team, kDefaultTeamPrinter, ".04"),
    NAMED(team, kPrimaryCareTeam, ".05"),
    NAMED(team, kServiceDepartment, ".06"),
    NAMED(team, kInstitution, ".07"),
    NAMED(team, kMaxNumberOfPatients, ".08"),
    NAMED(team, kClosedToFurtherAssignment, ".1"),
    NAMED(team, kAutoAssignFromClinic, ".11"),
    NAMED(team, kAutoDischargeFromClinic, ".12"),
    NAMED(team, kRestrictConsults, ".13"),
    NAMED(team, kDescription, "50"),
    NAMED(team, kActualNumberOfPatients, "201"),
    NAMED(team, kCurrentStatus, "203"),
    NAMED(team, kCurrentActivationDate, "204"),
    NAMED(team, kCurrentInactivationDate, "205"),
    NAMED(position_assignment_history, kPosition, ".01"),
    NAMED(position_assignment_history, kEffectiveDate, ".02"),
    NAMED(position_assignment_history, kStaffMember, ".03"),
    NAMED(position_assignment_history, kStatus, ".04"),
    NAMED(position_assignment_history, kStatusReason, ".05"),
    NAMED(position_assignment_history, kUserWhoEntered, ".06"),
    NAMED(position_assignment_history, kDateEntered, ".07"),
    NAMED(position_assignment_history, kDateLastEdited, ".08"),
    NAMED(position_assignment_history, kDirectPrimaryCareFtee, ".09"),
    NAMED(preceptor_assignment_history, kPreceptedPosition, ".01"),
    NAMED(preceptor_assignment_history, kEffectiveDate, ".02"),
    NAMED(preceptor_assignment_history, kStatus, ".04"),
    NAMED(preceptor_assignment_history, kStatusReason, ".05"),
    NAMED(preceptor_assignment_history, kPreceptorPosition, ".06"),
    NAMED(team_position, kPosition, ".01"),
    NAMED(team_position, kTeam, ".02"),
    NAMED(team_position, kStandardRole, ".03"),
    NAMED(team_position, kPossiblePrimaryPractitioner, ".04"),
    NAMED(team_position, kExternalPosition, ".05"),
    NAMED(team_position, kAlternateName, ".06"),
    NAMED(team_position, kRoom, ".07"),
    NAMED(team_position, kMaxNumberOfPatients, ".08"),
    NAMED(team_position, kAssociatedClinic, ".09"),
    NAMED(team_position, kNote, ".1"),
    NAMED(team_position, kBeeperNumber, ".11"),
    NAMED(team_position, kCanActAsAPreceptor, ".12"),
    NAMED(team_position, kUserClass, ".13"),
    NAMED(team_position, kReportingOrder, ".16"),
    NAMED(team_position, kDescription, "1"),
    NAMED(team_position, kDeathNotification, "2.01"),
    NAMED(team_position, kInpatientNotification, "2.02"),
    NAMED(team_position, kTeamNotification, "2.03"),
    NAMED(team_position, kConsultNotification, "2.04"),
    NAMED(team_position, kPreceptorDeathNotification, "2.05"),
    NAMED(team_position, kPreceptorInpatientNotification, "2.06"),
    NAMED(team_position, kPreceptorConsultNotification, "2.07"),
    NAMED(team_position, kPreceptorTeamNotification, "2.08"),
    NAMED(team_position, kActualNumberOfPatients, "200"),
    NAMED(team_position, kCurrentNumberOfPatients, "201"),
    NAMED(team_position, kCurrentStatus, "300"),
    NAMED(team_position, kCurrentStaffMember, "301"),
    NAMED(team_position, kCurrentActivationDate, "302"),
    NAMED(team_position, kCurrentInactivationDate, "303"),
    NAMED(team_position, kCurrentStaffName, "304"),
    NAMED(team_position, kCurrentPreceptor, "305"),
    NAMED(team_position, kFreeOfPatients, "400"),
    NAMED(team_position, kPreceptsNoPosition, "401"),
    {dd_numbers::team_history::kFile, dd_numbers::status_history::kOwner, ".01", "kTeam"},
    HISTORY(team_history, kEffectiveDate, ".02"),
    HISTORY(team_history, kStatus, ".03"),
    HISTORY(team_history, kStatusReason, ".04"),
    {dd_numbers::position_history::kFile, dd_numbers::status_history::kOwner, ".01", "kPosition"},
    HISTORY(position_history, kEffectiveDate, ".02"),
    HISTORY(position_history, kStatus, ".03"),
    HISTORY(position_history, kStatusReason, ".04"),
    NAMED(scheduling_parameter, kInstitution, ".01"),
    NAMED(scheduling_parameter, kUserClassRequired, "801"),
    NAMED(scheduling_parameter, kAutoLinksEnabled, "803"),
    NAMED(scheduling_parameter, kReassignmentMailGroup, "804"),
    NAMED(report_definition, kName, ".01"),
    NAMED(report_definition, kActive, ".02"),
    NAMED(report_definition, kDescription, "1"),
    NAMED(query_template, kName, ".01"),
    NAMED(query_template, kOwner, ".02"),
    NAMED(query_template, kAccess, ".03"),
    NAMED(query_template, kReport, ".04"),
    NAMED(query_template, kDateLastSaved, ".05"),
    NAMED(query_template, kDescription, "1"),
    NAMED(team_waiting_list, kPatient, ".01"),
    NAMED(team_waiting_list, kTeam, ".02"),
    NAMED(team_waiting_list, kPosition, ".03"),
    NAMED(team_waiting_list, kDateEntered, ".04"),
    NAMED(team_waiting_list, kEnteredBy, ".05"),
    NAMED(team_waiting_list, kComment, ".06"),
    NAMED(team_waiting_list, kDisposition, ".07"),
    NAMED(team_waiting_list, kDispositionDate, ".08"),
    NAMED(team_waiting_list, kDispositionBy, ".09"),
    NAMED(room_bed, kName, ".01"),
    NAMED(room_bed, kDescription, ".02"),
    NAMED(user_class, kName, ".01"),
    NAMED(user_class, kAbbreviation, ".02"),
    NAMED(user_class, kDisplayName, ".03"),
    NAMED(user_class, kActive, ".04"),
};

#undef NAMED
#undef HISTORY

// A field's name as code names it: "MAX NUMBER OF PATIENTS" is kMaxNumberOfPatients.
std::string Identifier(const std::string& name) {
  // The prefix goes in before any letter of the name, so an empty name gives just "k", which
  // matches no row.
  std::string id = "k";
  // Starting as if a separator had just been seen keeps the first letter of the name as it is,
  // instead of lowering it with the rest of its word.
  bool word_start = true;
  for (char c : name) {
    // The cast matters because isalnum is undefined for a negative char, which a byte above 127
    // can be where char is signed. Digits count as part of a word; spaces, slashes, hyphens and
    // other punctuation do not.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      // The separator itself is dropped and only remembered. Several in a row, such as a comma and
      // a space, set the same flag again and still start just one new word.
      word_start = true;
      continue;
    }
    // The first character of a word is copied unchanged and not raised to upper case, so the
    // result has capitals only where the dictionary's name has them. "USER CLASS" goes k, U, then
    // s, e, r in lower case, then C after the space, and ends as kUserClass. The cast back to char
    // is needed because tolower returns an int, and += should append a character.
    id += word_start ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Cleared after each character kept, so that the rest of the word is lowered until the next
    // separator.
    word_start = false;
  }
  // A separator at the end of the name leaves no trace, since the flag it sets is never used.
  return id;
}

// Goes from the list to the dictionary. A row passes when its constant equals the literal, the
// dictionary has that field in that file, and the field's name turns into the constant's
// identifier.
TEST(NamedNumbersTest, EachNumberIsAFieldOfTheNameItGoesBy) {
  // Held by reference: the lookups below return pointers that are used within the loop, and the
  // dictionary is not copied for the test.
  const Dictionary& dd = StandardDictionary();
  for (const Named& n : kNamed) {
    const FileDef* file = dd.Find(n.file);
    // ASSERT rather than EXPECT, because file is dereferenced below. It leaves the whole test, so
    // rows after a missing file are not checked in that run.
    ASSERT_NE(file, nullptr) << n.file;
    // Only recorded, so that one run lists each changed constant it reaches together with its file
    // and identifier.
    EXPECT_EQ(n.field, n.number) << n.file << " " << n.identifier;
    // Looked up by the constant's value, not by the literal, since the constant is what other code
    // passes on. If the two differ, the name check below still tells which field the constant now
    // points at.
    const Field* field = file->FindField(n.field);
    ASSERT_NE(field, nullptr) << n.file << " " << n.field << " " << n.identifier;
    // Catches a constant that holds a valid number of the wrong field. If kRoom held ".08", the
    // lookup would succeed, but MAX NUMBER OF PATIENTS would give kMaxNumberOfPatients and the row
    // would fail.
    EXPECT_EQ(Identifier(field->name), n.identifier) << n.file << " " << n.field;
  }
}

// Goes the other way, from the dictionary to the list, and so finds fields that have no row, which
// the test above cannot notice.
TEST(NamedNumbersTest, EveryFieldOfTheDictionaryHasAName) {
  // The key is the pair of file and field, because field numbers repeat between files: ".01"
  // occurs in each of them, and a set of field numbers alone would let one file's row cover
  // another's.
  std::set<std::pair<std::string, std::string>> named;
  // Uses the constant's value here as well, so a row with a wrong constant leaves its real field
  // uncovered and shows up in this test too.
  for (const Named& n : kNamed) named.emplace(n.file, n.field);
  // Reads the tables the files are defined in rather than the built dictionary, as those can be
  // walked file by file and field by field.
  for (const FileDef& file : files::All())
    for (const Field& field : file.fields)
      EXPECT_TRUE(named.contains({file.number, field.number})) << file.number << " " << field.name;
}

}  // namespace
}  // namespace zepa::dd
