/*
 * Converts nominal diameters to and from text. Option strings carry the prefix, as in "DN50", the
 * translator uses bare digits, and the stream operator writes "DN 50". Both readers pass their
 * digits through toNumber and turn its failure into an error that carries the text they were
 * given.
 */
#include "nominalSize/io/DN.h"

#include <typeinfo>
#include <utility>

#include <boost/lexical_cast.hpp>

#include "common/core/TW_error.h"
#include "common/core/Translation.h"

namespace nominalSize {
namespace io {

namespace {

std::wstring parseErrorText(std::wstring const& p_text) {
  return L"Failed to parse DN value from '" + p_text + L"'.";
}

TW_error::TextOf<DNparseError> const g_dnParseErrorText{
    [](DNparseError const& p) { return parseErrorText(p.a_text); }};
TW_error::TextOf<DNnumberError> const g_numberErrorText{
    [](DNnumberError const& p) { return parseErrorText(p.a_text); }};
std::wstring const g_prefix = L"DN";

bool allDigits(std::wstring const& p) {
  if (p.empty()) return false;
  for (wchar_t const l_c : p) {
    if (l_c < L'0' || l_c > L'9') return false;
  }
  return true;
}

// Digits only: a sign, a blank or anything else is refused.
unsigned int toNumber(std::wstring const& p) {
  // Throws what lexical_cast itself throws when the value overflows, so the callers need one catch
  // for both. Without the digit check, lexical_cast would accept "-1" and wrap it into a large
  // unsigned value.
  if (!allDigits(p)) throw boost::bad_lexical_cast(typeid(std::wstring), typeid(unsigned int));
  return boost::lexical_cast<unsigned int>(p);
}
}  // namespace

DNnumberError::DNnumberError(std::wstring p_text)
    : boost::bad_lexical_cast(typeid(std::wstring), typeid(unsigned int)),
      a_text(std::move(p_text)) {}

std::wstring DN::DisplayString(nominalSize::DN const& p, wchar_t) {
  return g_prefix + boost::lexical_cast<std::wstring>(p.get_val());
}

nominalSize::DN DN::FromOptionString(std::wstring const& p) {
  // A missing prefix raises DNparseError, while a bad number after the prefix raises
  // DNnumberError: "50" gives the first, "DN" and "DN5x" the second.
  if (p.compare(0, g_prefix.length(), g_prefix) != 0) throw DNparseError{p};
  try {
    return nominalSize::DN(toNumber(p.substr(g_prefix.length())));
  } catch (boost::bad_lexical_cast const&) {
    throw DNnumberError(p);
  }
}

boost::optional<nominalSize::DN> DN::Translator::get_value(std::wstring const& p) const {
  try {
    return nominalSize::DN(toNumber(p));
  } catch (boost::bad_lexical_cast const&) {
    throw DNparseError{p};
  }
}

boost::optional<std::wstring> DN::Translator::put_value(nominalSize::DN const& p) const {
  return boost::lexical_cast<std::wstring>(p.get_val());
}

}  // namespace io

std::wostream& operator<<(std::wostream& p_stream, DN const& p) {
  return p_stream << L"DN " << *io::DN::Translator().put_value(p);
}

}  // namespace nominalSize
