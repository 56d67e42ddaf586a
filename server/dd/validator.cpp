// "DDR VALIDATOR": whether a typed value suits a field, and its internal and external forms.
// "[Data]" is followed by the internal and the external value, or by "^" and the errors. "@"
// (or nothing) asks to delete the value, which a required field refuses.
#include "server/dd/ddr.h"
#include "server/dd/procedure.h"
#include "server/dd/unique_keys.h"
#include "server/dd/value_check.h"

namespace zepa::dd {

Lines Validator(DdContext& ctx, const wire::Param& list) {
  Lines out = Answer([&] {
    Request request(list);
    store::Globals globals(ctx.connection);
    const FileDef& file = RequestedFile(ctx, request);
    std::string number = request.Value("FIELD"), value = request.Value("VALUE");
    const Field* field = file.FindField(number);
    if (!field) throw Refusal(errors::NoSuchField(file.number, number));
    std::string iens_text = request.Value("IENS");
    auto iens = Iens::Parse(iens_text);
    if (!iens) throw Refusal(errors::BadParameter("IENS", iens_text));
    std::vector<std::string> parents(iens->parts.begin() + 1, iens->parts.end());
    auto location = Locate(*ctx.dd, file, parents);
    if (!location) throw Refusal(errors::BadParameter("IENS", iens_text));
    RecordView record(*ctx.dd, globals, *location, iens->parts.front(), ctx.Today());
    bool is_new = IsPlaceholder(iens->parts.front());
    if (!is_new && !record.Exists()) throw Refusal(errors::NoSuchEntry(file.number, iens->Text()));
    if (std::string why = WhyNotEditable(*field); !why.empty())
      throw Refusal(errors::NotEditable(file.number, field->number, field->name, why));

    if (value.empty() || value == "@") {
      if (field->required)
        throw Refusal(
            errors::RequiredDeleted(file.number, iens->Text(), field->number, field->name));
      return Lines{"[Data]", "@", ""};
    }
    ValueContext values{*ctx.dd, globals, ctx.Today()};
    CheckedValue checked = CheckInput(values, *field, value);
    if (!checked.ok())
      throw Refusal(errors::InvalidValue(file.number, iens->Text(), field->number, field->name,
                                         value, checked.problem));
    // The value must not repeat another entry's values of an index that allows each once
    // (for a new entry, one whose other fields are not needed).
    std::map<std::string, std::string> with_value = {{field->number, checked.internal}};
    if (auto clash = UniqueClash(record, with_value))
      throw Refusal(errors::Duplicate(file.number, iens->Text(), *clash));
    return Lines{"[Data]", checked.internal, checked.external};
  });
  if (!out.empty() && out.front() == "[BEGIN_diERRORS]") out.insert(out.begin(), {"[Data]", "^"});
  return out;
}

}  // namespace zepa::dd
