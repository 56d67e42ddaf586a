/*
 * Describes the patient file and its clinic enrollment subfile as data, which the filer reads to
 * decide where a value goes and whether it may be filed. An `at` of node;piece names a subscript
 * under the entry and a caret-separated position in it. The two definitions refer to each other by
 * number: the CE multiple names the subfile, and the subfile names the patient file as its parent.
 * Those links must agree, because the filer climbs from a subentry to its top-level entry through
 * the parent.
 */
#include "common/dd_numbers.h"
#include "server/dd/computed.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The using-directives stay inside each function because both namespaces have a kFile; numbers of
// another file are written with their dd_numbers prefix for the same reason.
FileDef File_2() {
  using enum FieldType;
  using namespace dd_numbers::patient;
  // Piece positions are the storage format, so changing one would misread entries already stored.
  // A new patient filed with only a name and sex F gets NAME^F on node 0; a means test status
  // added later stretches it to fourteen pieces, with the gaps empty. The three .36 fields share
  // one node, which is killed once all its pieces are empty. SHORT ID has no `at`, as it is
  // computed and not stored.
  return {
      .number = kFile,
      .name = "PATIENT",
      .root = "^DPT(",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 3,
               .max_length = 30,
               .name_rules = true,
               .help = "Enter the patient's name as LAST,FIRST MIDDLE, 3 to 30 characters."},
              {.number = kSex,
               .name = "SEX",
               .type = SetOfCodes,
               .at = "0;2",
               .codes = {{"M", "MALE"}, {"F", "FEMALE"}},
               .help = "Enter the patient's sex."},
              {.number = kDateOfBirth,
               .name = "DATE OF BIRTH",
               .type = Date,
               .at = "0;3",
               .help = "Enter the patient's date of birth."},
              {.number = kSocialSecurityNumber,
               .name = "SOCIAL SECURITY NUMBER",
               .type = FreeText,
               .at = "0;9",
               .min_length = 9,
               .max_length = 10,
               .help = "Enter the nine digits of the social security number."},
              {.number = kCurrentMeansTestStatus,
               .name = "CURRENT MEANS TEST STATUS",
               .type = FreeText,
               .at = "0;14",
               .min_length = 1,
               .max_length = 30,
               .help = "The patient's current means test status."},
              {.number = kPrimaryEligibilityCode,
               .name = "PRIMARY ELIGIBILITY CODE",
               .type = FreeText,
               .at = ".36;1",
               .min_length = 1,
               .max_length = 40,
               .help = "The patient's primary eligibility."},
              {.number = kEligibilityVerificationDate,
               .name = "ELIGIBILITY VERIFICATION DATE",
               .type = Date,
               .at = ".36;2",
               .help = "The date the patient's eligibility was verified."},
              {.number = kPrimaryLongId,
               .name = "PRIMARY LONG ID",
               .type = FreeText,
               .at = ".36;3",
               .min_length = 1,
               .max_length = 20,
               .help = "The patient's identifier as this facility shows it."},
              {.number = kShortId,
               .name = "SHORT ID",
               .type = Computed,
               .compute = computed::PatientShortId,
               .result = FreeText,
               .help = "The initial of the last name and the last four digits of the social "
                       "security number."},
              {.number = kClinicEnrollment,
               .name = "CLINIC ENROLLMENT",
               .type = Multiple,
               .at = "CE",
               .subfile = dd_numbers::clinic_enrollment::kFile,
               .help = "The clinics the patient is enrolled in."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true},
                {.name = "SSN", .fields = {kSocialSecurityNumber}, .lookup = true}},
      .write_ids = {kDateOfBirth, kSocialSecurityNumber},
      .edit_key = kSetupKey,
  };
}

// Enrollments have no root of their own and are reached through their patient: the IENS "3,12,"
// means enrollment 3 of patient 12.
FileDef File_2_001() {
  using enum FieldType;
  using namespace dd_numbers::clinic_enrollment;
  // The filer tests the key of the file being changed, not of its parent, so the subfile carries
  // its own edit_key. Clinic 7 with type O and no dates is stored as 7^^^O. Moving an enrollment
  // from clinic 7 to 9 replaces its node in both indexes.
  return {
      .number = kFile,
      .name = "CLINIC ENROLLMENT",
      .parent = dd_numbers::patient::kFile,
      .fields =
          {
              {.number = kClinic,
               .name = "CLINIC",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = dd_numbers::hospital_location::kFile,
               .help = "Select the clinic the patient is enrolled in."},
              {.number = kDateDischarged,
               .name = "DATE DISCHARGED",
               .type = Date,
               .at = "0;2",
               .help = "The date the patient was discharged from the clinic."},
              {.number = kDateEnrolled,
               .name = "DATE ENROLLED",
               .type = Date,
               .at = "0;3",
               .help = "The date the patient was enrolled in the clinic."},
              {.number = kEnrollmentType,
               .name = "ENROLLMENT TYPE",
               .type = SetOfCodes,
               .at = "0;4",
               .codes = {{"O", "OUTPATIENT"}, {"A", "OTHER"}},
               .help = "Whether this is an outpatient enrollment."},
          },
      // ^DPT("ACLN", clinic, patient, enrollment): a clinic's patients without reading every
      // patient.
      .xrefs = {{.name = "B", .fields = {kClinic}, .lookup = true},
                {.name = "ACLN", .fields = {kClinic}, .kind = XrefKind::WholeFile}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
