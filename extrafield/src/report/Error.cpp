/*
 * Attaches a template position to an error and turns an attached position back into text.
 */
#include "extrafield/src/report/Error.h"

namespace extrafields {
namespace report {

std::wstring positionText(boost::exception const& p_error) {
  Position const* const l_position = boost::get_error_info<TemplatePosition>(p_error);
  if (!l_position) return std::wstring();
  return L"At line " + std::to_wstring(l_position->a_line) + L", column " +
         std::to_wstring(l_position->a_column) + L".";
}

// The place travels as attached Boost data, not as a member, so positionText can read it from
// unrelated error types too.
Error::Error(std::wstring p_text, Position const& p_position) : a_text(std::move(p_text)) {
  *this << TemplatePosition(p_position);
}

}  // namespace report
}  // namespace extrafields
