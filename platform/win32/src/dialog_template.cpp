/*
 * Turns the bytes of a dialog template into a DialogTemplate, and converts text between wchar_t
 * and UTF-16. parseDialogTemplate pulls the fields through one Reader, whose position moves
 * forward with each, so the reads must stay in the order of the binary layout. A field that would
 * run past the end throws std::invalid_argument naming the field and the offset.
 */
#include <platform/win32/dialog_template.h>

#include <cstring>
#include <stdexcept>

namespace pf {
namespace win32 {

namespace {

class Reader {
 public:
  Reader(void const* p_data, std::size_t p_size)
      : a_data(static_cast<unsigned char const*>(p_data)), a_size(p_size) {}

  void need(std::size_t p_bytes, char const* p_field) const {
    if (a_pos + p_bytes > a_size)
      throw std::invalid_argument(std::string("dialog template: ") + p_field +
                                  " runs past the end at offset " + std::to_string(a_pos));
  }
  template <class T>
  T read(char const* p_field) {
    // Checked before the copy, so a failed read leaves the position unchanged. memcpy is used
    // because a field may stand at an address not aligned for T.
    need(sizeof(T), p_field);
    T l_value;
    std::memcpy(&l_value, a_data + a_pos, sizeof(T));
    a_pos += sizeof(T);
    return l_value;
  }
  std::wstring text(char const* p_field) {
    std::u16string l_units;
    // The closing zero is consumed but not stored; text without one ends in the exception from
    // need.
    for (char16_t l_unit; (l_unit = read<char16_t>(p_field)) != 0;) l_units += l_unit;
    return fromUtf16(l_units);
  }
  TemplateName name(char const* p_field) {
    TemplateName l_name;
    need(2, p_field);
    char16_t l_first;
    std::memcpy(&l_first, a_data + a_pos, 2);
    // 0xFFFF announces a numeric ordinal in the next WORD. Otherwise the unit was only peeked at,
    // and text reads it again as the first character; a lone zero gives an empty name.
    if (l_first == 0xFFFF) {
      a_pos += 2;
      l_name.ordinal = read<WORD>(p_field);
    } else {
      l_name.text = text(p_field);
    }
    return l_name;
  }
  // Rounds up to a multiple of p_to: with 4, position 18 becomes 20 and 20 stays. The result may
  // lie past the end, which the next read reports.
  void align(std::size_t p_to) { a_pos = (a_pos + p_to - 1) / p_to * p_to; }
  std::size_t pos() const { return a_pos; }

 private:
  unsigned char const* a_data;
  std::size_t a_size;
  std::size_t a_pos = 0;
};

}  // namespace

DialogTemplate parseDialogTemplate(void const* p_data, std::size_t p_size) {
  Reader l_in(p_data, p_size);
  DialogTemplate l_template;
  l_template.header = l_in.read<DLGTEMPLATE>("header");
  l_template.menu = l_in.name("menu");
  l_template.windowClass = l_in.name("window class");
  l_template.title = l_in.text("title");
  if (l_template.header.style & DS_SETFONT) {
    l_template.pointSize = l_in.read<WORD>("font size");
    l_template.face = l_in.text("font face");
  }
  for (WORD l_i = 0; l_i < l_template.header.cdit; ++l_i) {
    // Each item starts on a 4-byte boundary counted from the start of the template; without this
    // step the padding would be read as part of the item.
    l_in.align(4);
    DialogItem l_item;
    l_item.header = l_in.read<DLGITEMTEMPLATE>("item");
    l_item.windowClass = l_in.name("item class");
    l_item.title = l_in.name("item title");
    WORD l_extra = l_in.read<WORD>("item data size");
    for (WORD l_b = 0; l_b < l_extra; ++l_b)
      l_item.creationData.push_back(l_in.read<BYTE>("item data"));
    l_template.items.push_back(std::move(l_item));
  }
  return l_template;
}

std::u16string toUtf16(std::wstring const& p_text) {
  std::u16string l_units;
  for (wchar_t l_c : p_text) {
    auto l_value = static_cast<std::uint32_t>(l_c);
    // Splits a code point above 0xFFFF into a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
    // giving 0xD83D and 0xDE00.
    if (l_value >= 0x10000 && l_value <= 0x10FFFF) {
      l_value -= 0x10000;
      l_units += static_cast<char16_t>(0xD800 + (l_value >> 10));
      l_units += static_cast<char16_t>(0xDC00 + (l_value & 0x3FF));
    } else {
      l_units += static_cast<char16_t>(l_value > 0x10FFFF ? 0xFFFD : l_value);
    }
  }
  return l_units;
}

std::wstring fromUtf16(std::u16string const& p_units) {
  std::wstring l_text;
  for (std::size_t l_i = 0; l_i < p_units.size(); ++l_i) {
    std::uint32_t l_unit = p_units[l_i];
    // Joins a high unit only with a low unit right after it, so 0xD83D 0xDE00 gives 0x1F600. An
    // unpaired surrogate is kept as it is.
    if (l_unit >= 0xD800 && l_unit < 0xDC00 && l_i + 1 < p_units.size() &&
        p_units[l_i + 1] >= 0xDC00 && p_units[l_i + 1] < 0xE000) {
      l_unit = 0x10000 + ((l_unit - 0xD800) << 10) + (p_units[l_i + 1] - 0xDC00);
      ++l_i;
    }
    l_text += static_cast<wchar_t>(l_unit);
  }
  return l_text;
}

}  // namespace win32
}  // namespace pf
