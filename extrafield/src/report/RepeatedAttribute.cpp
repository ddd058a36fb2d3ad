/*
 * Writes one attribute's value into a record line. The constructor copies the parsed directive,
 * bind() then finds the attribute by name, and evaluate() depends on that having happened.
 */
#include "extrafield/src/report/Repeated.h"

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "common/core/TW_error.h"

namespace extrafields {
namespace report {

RepeatedAttribute::RepeatedAttribute(Attribute const& p_attribute)
    : a_name(p_attribute.a_name),
      a_format(p_attribute.a_format),
      a_position(p_attribute.a_position) {}

void RepeatedAttribute::evaluate(CRhinoObject const* p_object, std::wstring& p_text) const {
  TW_ASSERT(a_attr);
  try {
    // The value is made before anything is appended, so on a failure p_text still holds just what
    // the earlier items wrote.
    if (a_format)
      p_text += a_attr->formattedValue(p_object, *a_format);
    else
      p_text += a_attr->valueString(p_object);
  } catch (...) {
    rethrowForRecord(p_object, a_position);
  }
}

void RepeatedAttribute::print(std::wostream& p_out) const {
  p_out << L"$attribute(" << a_name << L")";
  if (a_attr)
    p_out << a_attr->get_name();
  else
    p_out << static_cast<void const*>(a_attr);
}

void RepeatedAttribute::bind(attribute::sdk::Population const* p_population) {
  // The item is shared by the copies of its filter, so binding it again would change the attribute
  // for all of them.
  TW_ASSERT(!a_attr);
  a_attr = p_population->get_attribute(a_name, true);
  if (!a_attr)
    throw Error(
        L"Attribute '" + a_name + L"' not found in population '" + p_population->get_name() + L"'.",
        a_position);
}

void RepeatedAttribute::write(std::wostream& p_out,
                              std::vector<std::wstring>::const_iterator& p_position) const {
  p_out << *p_position++;
}

}  // namespace report
}  // namespace extrafields
