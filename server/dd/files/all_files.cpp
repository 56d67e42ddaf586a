/*
 * Calls the maker function of each listed file and gathers the definitions in list order.
 */
#include "server/dd/files/files.h"

namespace zepa::dd::files {

std::vector<FileDef> All() {
  std::vector<FileDef> all;
  // The makers must share one signature, since the braced list deduces a single pointer type.
  for (auto make : {File_2,      File_2_001,   File_3_2,    File_3_5,    File_3_8,    File_4,
                    File_40_7,   File_42,      File_44,     File_45_7,   File_49,     File_200,
                    File_403_44, File_403_441, File_403_46, File_403_47, File_404_42, File_404_43,
                    File_404_51, File_404_52,  File_404_53, File_404_57, File_404_58, File_404_59,
                    File_404_91, File_404_92,  File_404_95, File_404_99, File_405_4,  File_8930})
    all.push_back(make());
  return all;
}

}  // namespace zepa::dd::files
