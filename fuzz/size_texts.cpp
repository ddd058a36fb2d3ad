// The text forms of sizes: DN and NPS texts, key lists and option texts, lengths with their
// unit. Each text is read or refused with the reader's own error, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/lexical_cast.hpp>

#include "common/core/TW_error.h"
#include "common/units/Quantity.h"
#include "nominalSize/Key.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/Key.h"
#include "nominalSize/io/NPS.h"

namespace {

template <class F>
void refusedOrRead(F const& p_read) {
  try {
    p_read();
  } catch (TW_error::TW_Exception const&) {
  } catch (nominalSize::io::DNparseError const&) {
  } catch (nominalSize::io::NPSparseError const&) {
  } catch (nominalSize::Key::UnknownKey const&) {
  } catch (units::QuantityParsingFailure const&) {
  } catch (boost::bad_lexical_cast const&) {
  }
}

// A few registered sizes, so that key texts can resolve.
void registerSizes() {
  for (auto const& l_pair : {std::pair<unsigned, unsigned>{15, 4}, {50, 16}, {100, 32}})
    nominalSize::Key(l_pair.first, l_pair.second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
  registerSizes();
  std::wstring const l_text(p_data, p_data + p_size);
  namespace nio = nominalSize::io;
  refusedOrRead([&] { nio::DN::Translator().get_value(l_text); });
  refusedOrRead([&] { nio::DN::FromOptionString(l_text); });
  refusedOrRead([&] { nio::NPS::Read(l_text, L' '); });
  refusedOrRead([&] { nio::NPS::FromOptionString(l_text); });
  refusedOrRead([&] { nio::Key::ListTranslator().get_value(l_text); });
  refusedOrRead([&] { nio::Key::FromOptionString(l_text); });
  refusedOrRead([&] { units::parseLength(l_text); });
  nominalSize::Key::Clear_Instances();
  return 0;
}
