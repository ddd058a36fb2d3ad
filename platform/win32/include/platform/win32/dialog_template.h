#pragma once
// Dialog templates in memory (DLGTEMPLATE and its items), and their parsing.
#include <platform/win32/window.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
using LPCDLGTEMPLATE = const DLGTEMPLATE*;
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

namespace pf {
namespace win32 {

// A name field of a template: none, an ordinal, or a text.
struct TemplateName {
  std::optional<WORD> ordinal;
  std::wstring text;
};

struct DialogItem {
  DLGITEMTEMPLATE header;
  TemplateName windowClass;  // ordinals: 0x80 button, 0x81 edit, 0x82 static
  TemplateName title;
  std::vector<BYTE> creationData;
};

struct DialogTemplate {
  DLGTEMPLATE header;
  TemplateName menu;
  TemplateName windowClass;
  std::wstring title;
  // With DS_SETFONT.
  WORD pointSize = 0;
  std::wstring face;
  std::vector<DialogItem> items;
};

// Reads a template of at most p_size bytes (text fields are UTF-16). A template that runs past
// p_size throws std::invalid_argument naming the field and offset.
DialogTemplate parseDialogTemplate(void const* p_data, std::size_t p_size);

// The UTF-16 code units of a text (with surrogate pairs above the BMP), and back.
std::u16string toUtf16(std::wstring const& p_text);
std::wstring fromUtf16(std::u16string const& p_units);

}  // namespace win32
}  // namespace pf
