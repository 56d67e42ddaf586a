// The computed fields: values worked out from other files when they are read.
#pragma once

#include <string>

#include "server/dd/record_view.h"

namespace zepa::dd::computed {

// File 2: the initial of the name and the last four digits of the social security number.
std::string PatientShortId(const RecordView& patient);

// File 404.51.
std::string TeamPatientCount(const RecordView& team);      // assignments not discharged
std::string TeamStatus(const RecordView& team);            // "1" active today, else "0"
std::string TeamActivationDate(const RecordView& team);    // of the current period
std::string TeamInactivationDate(const RecordView& team);  // current or coming

// File 404.57.
std::string PositionActivePatients(const RecordView& position);  // assigned today
std::string PositionPatientCount(const RecordView& position);    // not unassigned
std::string PositionStatus(const RecordView& position);
std::string PositionStaffMember(const RecordView& position);  // entry of file 200
std::string PositionStaffName(const RecordView& position);
std::string PositionActivationDate(const RecordView& position);
std::string PositionInactivationDate(const RecordView& position);
std::string PositionPreceptor(const RecordView& position);       // entry of file 404.57
std::string PositionFreeOfPatients(const RecordView& position);  // "YES" / "NO"
std::string PositionPreceptsNobody(const RecordView& position);  // "YES" / "NO"

}  // namespace zepa::dd::computed
