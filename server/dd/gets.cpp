// "DDR GETS ENTRY DATA": the values of chosen fields of one record. Each field is a header
// file^IENS^field^flags followed by its value lines: "B" the external then the internal
// value, "I" or "E" that one value, "W" with a count the lines of word-processing text.
#include "common/piece.h"
#include "server/dd/ddr.h"
#include "server/dd/help_text.h"
#include "server/dd/procedure.h"
#include "server/dd/read_cache.h"
#include "server/dd/sections.h"

namespace zepa::dd {
namespace {

// The order of the letters does not matter, and empty flags mean "E". Any other letter is refused
// with the full flags text.
std::string FormFlag(std::string_view flags) {
  bool internal = false, external = false;
  for (char c : flags) {
    if (c == 'I')
      internal = true;
    else if (c == 'E')
      external = true;
    else
      throw Refusal(errors::BadParameter("flags", flags));
  }
  if (internal && external) return "B";
  return internal ? "I" : "E";
}

}  // namespace

// The data lines are gathered outside Answer, so values already read survive a refusal. The reply
// is put together at the end as data, then help, then errors.
Lines Gets(DdContext& ctx, const wire::Param& list) {
  Lines data = {"[BEGIN_diDATA]"};
  std::vector<HelpEntry> help;
  Lines tail = Answer([&] {
    Request request(list);
    store::Globals stored(ctx.connection);
    ReadCache globals(stored);
    const FileDef& file = RequestedFile(ctx, request);
    std::string form = FormFlag(request.Value("FLAGS"));
    bool with_help = request.Value("OPTIONS").find('?') != std::string::npos;
    std::vector<DdError> problems;
    std::vector<const Field*> fields;
    for (const std::string& item : Pieces(request.Value("FIELDS"), ";")) {
      // Each item is tried on its own, so one unknown field does not keep the values of the others
      // from being returned; its errors wait in problems.
      try {
        auto some = RequestedFields(file, item, true);
        fields.insert(fields.end(), some.begin(), some.end());
      } catch (const Refusal& r) {
        problems.insert(problems.end(), r.errors().begin(), r.errors().end());
      }
    }
    // A refusal here comes before the first value is added, so the data section stays empty.
    RecordView record = ExistingRecord(ctx, globals, file, request.Value("IENS"));
    std::string head = file.number + "^" + record.Iens() + "^";
    for (const Field* f : fields) {
      if (f->type == FieldType::WordProcessing) {
        Lines text = record.Text(*f);
        // The line count tells the reader where the text ends, as its lines may look like headers.
        data.push_back(head + f->number + "^W^" + std::to_string(text.size()));
        data.insert(data.end(), text.begin(), text.end());
      } else {
        data.push_back(head + f->number + "^" + form);
        std::string internal = record.Internal(*f);
        std::string external = ExternalValue(*ctx.dd, globals, *f, internal, ctx.Today());
        if (form != "I") data.push_back(external);
        if (form != "E") data.push_back(internal);
      }
      if (with_help) help.push_back({file.number, f->number, "?", FieldHelp(*f, "?")});
    }
    // Thrown only after the good fields are read, so the client gets both their values and the
    // errors.
    if (!problems.empty()) throw Refusal(problems);
    return Lines{};
  });
  data.push_back("[END_diDATA]");
  AppendHelp(data, help);
  data.insert(data.end(), tail.begin(), tail.end());
  return data;
}

}  // namespace zepa::dd
