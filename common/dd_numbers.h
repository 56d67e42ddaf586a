// The dictionary's file and field numbers, named once for client and server. One namespace per
// file: `kFile` is the file's number, the other names are its fields' names. The numbers stay
// text, as they travel on the wire and sit in the dictionary; client code takes them as QString.
#pragma once

namespace zepa::dd_numbers {

// The field every file names its entries by.
inline constexpr char kNameField[] = ".01";

// PATIENT.
namespace patient {
// File and field numbers are the same kind of text: "2" is the file here and the short ID field
// below, so the compiler cannot tell when the two are mixed up.
inline constexpr char kFile[] = "2";
inline constexpr char kName[] = ".01";
inline constexpr char kSex[] = ".02";
inline constexpr char kDateOfBirth[] = ".03";
inline constexpr char kSocialSecurityNumber[] = ".09";
inline constexpr char kCurrentMeansTestStatus[] = ".14";
inline constexpr char kPrimaryEligibilityCode[] = ".361";
// As text this begins with ".361", the number of the field above, so numbers must be compared
// whole and not by prefix.
inline constexpr char kEligibilityVerificationDate[] = ".3612";
inline constexpr char kPrimaryLongId[] = ".363";
inline constexpr char kShortId[] = "2";
// The field's number within PATIENT. The fields of an enrollment itself are numbered under
// clinic_enrollment and go with that subfile's number, 2.001.
inline constexpr char kClinicEnrollment[] = "10";
}  // namespace patient

// CLINIC ENROLLMENT, a subfile of PATIENT.
namespace clinic_enrollment {
inline constexpr char kFile[] = "2.001";
// The same number as kNameField, but what identifies an entry here is its clinic.
inline constexpr char kClinic[] = ".01";
// Discharge is .02 and enrollment .03, the reverse of the order in which they happen.
inline constexpr char kDateDischarged[] = ".02";
inline constexpr char kDateEnrolled[] = ".03";
inline constexpr char kEnrollmentType[] = ".04";
}  // namespace clinic_enrollment

// TERMINAL TYPE.
namespace terminal_type {
inline constexpr char kFile[] = "3.2";
inline constexpr char kName[] = ".01";
}  // namespace terminal_type

// DEVICE.
namespace device {
inline constexpr char kFile[] = "3.5";
inline constexpr char kName[] = ".01";
inline constexpr char kLocationOfTerminal[] = "1";
inline constexpr char kSubtype[] = "3";
}  // namespace device

// MAIL GROUP.
namespace mail_group {
inline constexpr char kFile[] = "3.8";
inline constexpr char kName[] = ".01";
// Type is 4 and description 3, listed out of numeric order. In hospital_location kType is "2", so
// equal names do not mean equal numbers.
inline constexpr char kType[] = "4";
inline constexpr char kDescription[] = "3";
}  // namespace mail_group

// INSTITUTION.
namespace institution {
inline constexpr char kFile[] = "4";
inline constexpr char kName[] = ".01";
inline constexpr char kStationNumber[] = "99";
}  // namespace institution

// CLINIC STOP.
namespace clinic_stop {
inline constexpr char kFile[] = "40.7";
inline constexpr char kName[] = ".01";
inline constexpr char kAmisReportingStopCode[] = "1";
inline constexpr char kInactiveDate[] = "2";
}  // namespace clinic_stop

// WARD LOCATION.
namespace ward_location {
inline constexpr char kFile[] = "42";
inline constexpr char kName[] = ".01";
inline constexpr char kService[] = ".03";
// A field number that happens to read like hospital_location::kFile. The two constants stay
// separate, since one names a field and the other a file.
inline constexpr char kHospitalLocation[] = "44";
}  // namespace ward_location

// HOSPITAL LOCATION.
namespace hospital_location {
inline constexpr char kFile[] = "44";
inline constexpr char kName[] = ".01";
inline constexpr char kAbbreviation[] = "1";
inline constexpr char kType[] = "2";
inline constexpr char kInstitution[] = "3";
inline constexpr char kStopCodeNumber[] = "8";
// Inactivation and reactivation are two fields; reading 2505 alone does not show a date held in
// 2506.
inline constexpr char kInactivateDate[] = "2505";
inline constexpr char kReactivateDate[] = "2506";
}  // namespace hospital_location

// FACILITY TREATING SPECIALTY.
namespace facility_treating_specialty {
inline constexpr char kFile[] = "45.7";
inline constexpr char kName[] = ".01";
// Field 1 here, as in hospital_location and service_section, but .02 in user_class.
inline constexpr char kAbbreviation[] = "1";
}  // namespace facility_treating_specialty

// SERVICE/SECTION.
namespace service_section {
inline constexpr char kFile[] = "49";
inline constexpr char kName[] = ".01";
inline constexpr char kAbbreviation[] = "1";
// One field number with a fraction, distinct from field 1 above.
inline constexpr char kTypeOfService[] = "1.7";
}  // namespace service_section

// NEW PERSON.
namespace new_person {
inline constexpr char kFile[] = "200";
inline constexpr char kName[] = ".01";
inline constexpr char kInitial[] = "1";
// Sex is field 4 here and .02 in PATIENT.
inline constexpr char kSex[] = "4";
inline constexpr char kTitle[] = "8";
inline constexpr char kServiceSection[] = "29";
// The dot counts: by value .132 comes before field 1, although it is listed last.
inline constexpr char kOfficePhone[] = ".132";
}  // namespace new_person

// STATUS CHANGE REASON.
namespace status_change_reason {
inline constexpr char kFile[] = "403.44";
inline constexpr char kName[] = ".01";
inline constexpr char kInactive[] = ".02";
// The parent's field 10. The constant of the same name in status_change_reason_usage is .01 and
// belongs to the subfile.
inline constexpr char kUsage[] = "10";
}  // namespace status_change_reason

// USAGE, a subfile of STATUS CHANGE REASON.
namespace status_change_reason_usage {
inline constexpr char kFile[] = "403.441";
inline constexpr char kUsage[] = ".01";
}  // namespace status_change_reason_usage

// STANDARD POSITION.
namespace standard_position {
inline constexpr char kFile[] = "403.46";
inline constexpr char kName[] = ".01";
inline constexpr char kPrimaryCareRole[] = ".02";
// .03 here but .02 in status_change_reason. The flags named kActive in report_definition and
// user_class have the opposite sense.
inline constexpr char kInactive[] = ".03";
inline constexpr char kRequiresPreceptor[] = ".04";
}  // namespace standard_position

// TEAM PURPOSE.
namespace team_purpose {
inline constexpr char kFile[] = "403.47";
inline constexpr char kName[] = ".01";
inline constexpr char kDescription[] = "1";
}  // namespace team_purpose

// PATIENT TEAM ASSIGNMENT.
namespace team_assignment {
inline constexpr char kFile[] = "404.42";
// Entries of this file are identified by their patient, so kNameField asks for the patient here.
inline constexpr char kPatient[] = ".01";
inline constexpr char kDateAssigned[] = ".02";
inline constexpr char kTeam[] = ".03";
inline constexpr char kTeamAssignmentType[] = ".08";
inline constexpr char kDateDischarged[] = ".09";
// By value .1 lies between .09 and .11. It is written without a trailing zero; ".10" would be a
// different text.
inline constexpr char kRestrictConsults[] = ".1";
inline constexpr char kUserWhoEntered[] = ".11";
inline constexpr char kDateEntered[] = ".12";
inline constexpr char kUserWhoLastEdited[] = ".13";
inline constexpr char kDateLastEdited[] = ".14";
}  // namespace team_assignment

// PATIENT TEAM POSITION ASSIGNMENT.
namespace position_assignment {
inline constexpr char kFile[] = "404.43";
// Points to the team assignment, not to the patient, who is named by team_assignment::kPatient in
// that file.
inline constexpr char kPatientTeamAssignment[] = ".01";
inline constexpr char kTeamPosition[] = ".02";
inline constexpr char kPositionAssignedDate[] = ".03";
inline constexpr char kPositionUnassignedDate[] = ".04";
inline constexpr char kPrimaryCareRole[] = ".05";
// The four fields on who entered and edited, and when, run from .06 to .09 here and from .11 to
// .14 in team_assignment.
inline constexpr char kUserWhoEntered[] = ".06";
inline constexpr char kDateEntered[] = ".07";
inline constexpr char kUserWhoLastEdited[] = ".08";
inline constexpr char kDateLastEdited[] = ".09";
}  // namespace position_assignment

// TEAM.
namespace team {
inline constexpr char kFile[] = "404.51";
inline constexpr char kName[] = ".01";
inline constexpr char kTelephoneNumber[] = ".02";
inline constexpr char kPurpose[] = ".03";
inline constexpr char kDefaultTeamPrinter[] = ".04";
inline constexpr char kPrimaryCareTeam[] = ".05";
inline constexpr char kServiceDepartment[] = ".06";
inline constexpr char kInstitution[] = ".07";
inline constexpr char kMaxNumberOfPatients[] = ".08";
// The same number as team_assignment::kRestrictConsults; in this file the consult restriction is
// .13.
inline constexpr char kClosedToFurtherAssignment[] = ".1";
inline constexpr char kAutoAssignFromClinic[] = ".11";
inline constexpr char kAutoDischargeFromClinic[] = ".12";
inline constexpr char kRestrictConsults[] = ".13";
inline constexpr char kDescription[] = "50";
// 201 is the actual number of patients here. In team_position the actual number is 200, and 201 is
// the current number.
inline constexpr char kActualNumberOfPatients[] = "201";
inline constexpr char kCurrentStatus[] = "203";
inline constexpr char kCurrentActivationDate[] = "204";
inline constexpr char kCurrentInactivationDate[] = "205";
}  // namespace team

// POSITION ASSIGNMENT HISTORY.
namespace position_assignment_history {
inline constexpr char kFile[] = "404.52";
inline constexpr char kPosition[] = ".01";
inline constexpr char kEffectiveDate[] = ".02";
inline constexpr char kStaffMember[] = ".03";
// Status and reason are .04 and .05, one higher than in status_history, because the staff member
// takes .03.
inline constexpr char kStatus[] = ".04";
inline constexpr char kStatusReason[] = ".05";
inline constexpr char kUserWhoEntered[] = ".06";
inline constexpr char kDateEntered[] = ".07";
// No user goes with the last edit here, so .08 is the date; in position_assignment .08 is the user
// and .09 the date.
inline constexpr char kDateLastEdited[] = ".08";
inline constexpr char kDirectPrimaryCareFtee[] = ".09";
}  // namespace position_assignment_history

// PRECEPTOR ASSIGNMENT HISTORY.
namespace preceptor_assignment_history {
inline constexpr char kFile[] = "404.53";
inline constexpr char kPreceptedPosition[] = ".01";
inline constexpr char kEffectiveDate[] = ".02";
inline constexpr char kStatus[] = ".04";
inline constexpr char kStatusReason[] = ".05";
// The other end of the relation from .01: this position precepts, that one is precepted.
// Exchanging them turns the relation round.
inline constexpr char kPreceptorPosition[] = ".06";
}  // namespace preceptor_assignment_history

// TEAM POSITION.
namespace team_position {
inline constexpr char kFile[] = "404.57";
inline constexpr char kPosition[] = ".01";
inline constexpr char kTeam[] = ".02";
inline constexpr char kStandardRole[] = ".03";
inline constexpr char kPossiblePrimaryPractitioner[] = ".04";
inline constexpr char kExternalPosition[] = ".05";
inline constexpr char kAlternateName[] = ".06";
inline constexpr char kRoom[] = ".07";
inline constexpr char kMaxNumberOfPatients[] = ".08";
inline constexpr char kAssociatedClinic[] = ".09";
// Differs from the description, "1", by the dot alone.
inline constexpr char kNote[] = ".1";
inline constexpr char kBeeperNumber[] = ".11";
inline constexpr char kCanActAsAPreceptor[] = ".12";
inline constexpr char kUserClass[] = ".13";
inline constexpr char kReportingOrder[] = ".16";
inline constexpr char kDescription[] = "1";
inline constexpr char kDeathNotification[] = "2.01";
inline constexpr char kInpatientNotification[] = "2.02";
inline constexpr char kTeamNotification[] = "2.03";
inline constexpr char kConsultNotification[] = "2.04";
inline constexpr char kPreceptorDeathNotification[] = "2.05";
inline constexpr char kPreceptorInpatientNotification[] = "2.06";
inline constexpr char kPreceptorConsultNotification[] = "2.07";
inline constexpr char kPreceptorTeamNotification[] = "2.08";
inline constexpr char kActualNumberOfPatients[] = "200";
inline constexpr char kCurrentNumberOfPatients[] = "201";
inline constexpr char kCurrentStatus[] = "300";
inline constexpr char kCurrentStaffMember[] = "301";
inline constexpr char kCurrentActivationDate[] = "302";
inline constexpr char kCurrentInactivationDate[] = "303";
// Separate from the staff member in 301; this one is the name.
inline constexpr char kCurrentStaffName[] = "304";
inline constexpr char kCurrentPreceptor[] = "305";
inline constexpr char kFreeOfPatients[] = "400";
inline constexpr char kPreceptsNoPosition[] = "401";
}  // namespace team_position

// The two status histories share their fields; the first points at the team or position.
namespace status_history {
// There is no kFile here: these fields go with team_history::kFile or position_history::kFile, and
// that choice decides whether the owner is a team or a position.
inline constexpr char kOwner[] = ".01";
inline constexpr char kEffectiveDate[] = ".02";
inline constexpr char kStatus[] = ".03";
inline constexpr char kStatusReason[] = ".04";
}  // namespace status_history

// TEAM HISTORY.
namespace team_history {
// Used with the fields of status_history, where kOwner is then the team.
inline constexpr char kFile[] = "404.58";
}  // namespace team_history

// POSITION HISTORY.
namespace position_history {
// Used with the fields of status_history, where kOwner is then the position. Assignments of staff
// to positions are kept apart, in 404.52.
inline constexpr char kFile[] = "404.59";
}  // namespace position_history

// SCHEDULING PARAMETER.
namespace scheduling_parameter {
inline constexpr char kFile[] = "404.91";
// Entries are identified by institution, so .01 is not a name of their own.
inline constexpr char kInstitution[] = ".01";
inline constexpr char kUserClassRequired[] = "801";
inline constexpr char kAutoLinksEnabled[] = "803";
inline constexpr char kReassignmentMailGroup[] = "804";
}  // namespace scheduling_parameter

// REPORT DEFINITION.
namespace report_definition {
inline constexpr char kFile[] = "404.92";
inline constexpr char kName[] = ".01";
inline constexpr char kActive[] = ".02";
inline constexpr char kDescription[] = "1";
}  // namespace report_definition

// QUERY TEMPLATE.
namespace query_template {
inline constexpr char kFile[] = "404.95";
inline constexpr char kName[] = ".01";
// .02 here; status_history::kOwner is .01 and means a team or position.
inline constexpr char kOwner[] = ".02";
inline constexpr char kAccess[] = ".03";
inline constexpr char kReport[] = ".04";
inline constexpr char kDateLastSaved[] = ".05";
inline constexpr char kDescription[] = "1";
}  // namespace query_template

// TEAM WAITING LIST.
namespace team_waiting_list {
inline constexpr char kFile[] = "404.99";
inline constexpr char kPatient[] = ".01";
inline constexpr char kTeam[] = ".02";
// Position is .03 and team .02, while in position_assignment .02 is the position.
inline constexpr char kPosition[] = ".03";
inline constexpr char kDateEntered[] = ".04";
inline constexpr char kEnteredBy[] = ".05";
inline constexpr char kComment[] = ".06";
inline constexpr char kDisposition[] = ".07";
// The disposition, its date and its user follow one another as .07, .08 and .09. As with .04 and
// .05 the date comes before the user, the reverse of team_assignment.
inline constexpr char kDispositionDate[] = ".08";
inline constexpr char kDispositionBy[] = ".09";
}  // namespace team_waiting_list

// ROOM-BED.
namespace room_bed {
inline constexpr char kFile[] = "405.4";
inline constexpr char kName[] = ".01";
// .02 here, while several other files, such as team_purpose and query_template, have their
// description in field 1.
inline constexpr char kDescription[] = ".02";
}  // namespace room_bed

// USER CLASS.
namespace user_class {
inline constexpr char kFile[] = "8930";
inline constexpr char kName[] = ".01";
inline constexpr char kAbbreviation[] = ".02";
inline constexpr char kDisplayName[] = ".03";
// .04 here and .02 in report_definition.
inline constexpr char kActive[] = ".04";
}  // namespace user_class

}  // namespace zepa::dd_numbers
