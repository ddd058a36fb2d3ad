#pragma once
// Errors of report templates and of the reports made from them.
#include <string>

#include <boost/exception/exception.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>

namespace extrafields {
namespace report {

// A place in a template text: line and column, both from 1. Every line end (CR LF, CR or LF)
// ends a line; the column counts characters.
struct Position {
  int a_line = 0;
  int a_column = 0;
};

// The place of the directive an error comes from, attached to the template errors below and
// to the attribute library's MissingAttribute and DuplicateAttribute.
typedef boost::error_info<struct TemplatePositionTag, Position> TemplatePosition;

// "At line L, column C." when the error carries a place, else empty.
std::wstring positionText(boost::exception const& p_error);

// A template that names what does not exist or cannot be used (a population, an attribute, a
// format string, a group where groups are not allowed...).
class Error : public virtual boost::exception {
 public:
  explicit Error(std::wstring p_text) : a_text(std::move(p_text)) {}
  Error(std::wstring p_text, Position const& p_position);

  std::wstring const& text() const { return a_text; }

 private:
  std::wstring a_text;
};

// A record that cannot be made: an object's value that cannot be read or written as the
// directive at a_line of the template asks.
struct RecordError {
  std::wstring a_object;  // the object's id
  int a_line;
  std::wstring a_cause;
};

// The report file that cannot be created or written; a_text names it and gives the reason.
struct OutputError {
  std::wstring a_text;
};

}  // namespace report
}  // namespace extrafields
