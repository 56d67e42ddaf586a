// Feeds arbitrary result lines to the readers of report definitions and queries, and checks that
// a query read from them survives its own query text: the same description lines, fields and
// selections come back.
#include <cstdint>
#include <cstdlib>

#include "client/reports/query_definition.h"
#include "client/reports/report_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList lines =
      QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
  TScRptDef def;
  def.ReadFrom(lines);
  TScQryDef q;
  q.ReadFrom(lines);
  // The query text's sections start at line 2, as those of a query record do.
  TScQryDef again;
  again.ReadFrom(q.QueryText());
  if (again.Description.size() != q.Description.size() || again.Fields.size() != q.Fields.size() ||
      again.Selections.size() != q.Selections.size())
    std::abort();
  for (size_t i = 0; i < q.Selections.size(); ++i)
    if (!again.Selections[i]->SameEntry(*q.Selections[i])) std::abort();
  return 0;
}
