// The dictionary tables, one function per file.
#pragma once

#include <vector>

#include "server/dd/file_def.h"

namespace zepa::dd::files {

FileDef File_2();
FileDef File_2_001();
FileDef File_3_2();
FileDef File_3_5();
FileDef File_3_8();
FileDef File_4();
FileDef File_40_7();
FileDef File_42();
FileDef File_44();
// The underscore stands for the point of the file number: this table's root is "^DIC(45.7,".
FileDef File_45_7();
FileDef File_49();
FileDef File_200();
FileDef File_403_44();
FileDef File_403_441();
FileDef File_403_46();
FileDef File_403_47();
FileDef File_404_42();
FileDef File_404_43();
FileDef File_404_51();
// HistoryLines reads this file through ADATE, so its table must define that index with the owner
// first and the effective date second, as StatusHistoryFile does.
FileDef File_404_52();
FileDef File_404_53();
FileDef File_404_57();
FileDef File_404_58();
FileDef File_404_59();
FileDef File_404_91();
FileDef File_404_92();
FileDef File_404_95();
FileDef File_404_99();
FileDef File_405_4();
FileDef File_8930();

// Every table above.
std::vector<FileDef> All();

}  // namespace zepa::dd::files
