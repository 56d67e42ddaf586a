// "DDR GET DD HELP": the help of one field, as one entry of a help section.
#include "server/dd/ddr.h"
#include "server/dd/help_text.h"
#include "server/dd/procedure.h"
#include "server/dd/sections.h"

namespace zepa::dd {

Lines Help(DdContext& ctx, const wire::Param& list) {
  Lines out = Answer([&] {
    Request request(list);
    const FileDef& file = RequestedFile(ctx, request);
    std::string number = request.Value("FIELD");
    std::string asked = request.Value("FLAGS");
    const std::string flags = asked.empty() ? std::string("?") : asked;
    if (flags != "?" && flags != "??") throw Refusal(errors::BadParameter("help flags", flags));
    const Field* field = file.FindField(number);
    if (!field) throw Refusal(errors::NoSuchField(file.number, number));
    Lines help;
    AppendHelp(help, {{file.number, field->number, flags, FieldHelp(*field, flags)}});
    return help;
  });
  // The help reader stops at the end marker, so a refusal comes after an empty section.
  if (!out.empty() && out.front() == "[BEGIN_diERRORS]")
    out.insert(out.begin(), {"[BEGIN_diHELP]", "[END_diHELP]"});
  return out;
}

}  // namespace zepa::dd
