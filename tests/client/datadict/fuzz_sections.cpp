// Feeds arbitrary result lines to every reader of the data-dictionary components: the help and
// error sections, the lister's packed and unpacked forms, the finder, gets, validator and filer
// data sections. The first byte picks the lister's flags and options.
#include <cstdint>
#include <cstdlib>

#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/finder.h"
#include "client/datadict/gets.h"
#include "client/datadict/lister.h"
#include "client/datadict/validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  const QStringList lines =
      QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))
          .split(QLatin1Char('\n'));

  TFMLister lister;
  lister.FieldNumbers = QStringList{QStringLiteral(".01"), QStringLiteral("2")};
  if (choice & 1) lister.ListerOptions |= loPackedResults;
  if (choice & 2) lister.ListerOptions |= loReturnWriteIDs;
  if (choice & 4) lister.ListerFlags |= lfInternal;
  TFMRecordStrings target;
  lister.ReadPackedResults(lines, &target);
  lister.ReadResultSections(lines);
  if (target.Count() != lister.RecordList.Count()) std::abort();
  for (int i = 0; i < lister.RecordList.Count(); ++i) {
    if (!lister.RecordList.Record(i)) std::abort();
    EntryLine(&lister, i);
  }

  TFMFinder finder;
  finder.ReadResults(lines, &target);
  finder.ReadResultSections(lines);

  TFMGets gets;
  gets.ReadData(lines);
  gets.AttachHelp(lines);
  for (int i = 0; i < int(gets.FieldList().size()); ++i) EntryLine(&gets, i);

  TFMValidator validator;
  validator.ReadDataSection(lines);
  TFMFiler filer;
  filer.ReadDataSection(lines);
  if (filer.ResultLines.size() != filer.ResultKeys.size()) std::abort();
  return 0;
}
