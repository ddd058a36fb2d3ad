#include <platform/win32/window.h>

#include "window_table.h"

#include <map>
#include <stdexcept>

using namespace pf::win32::internal;

namespace {

struct Font {
  std::wstring face;
  int pointSize = 0;
};
struct ImageList {
  int count = 0;
};

std::map<std::uintptr_t, Font>& fonts() {
  // Never destroyed: fonts and image lists may be released by static objects at exit.
  static auto* l_fonts = new std::map<std::uintptr_t, Font>();
  return *l_fonts;
}
std::map<std::uintptr_t, ImageList>& imageLists() {
  static auto* l_lists = new std::map<std::uintptr_t, ImageList>();
  return *l_lists;
}

}  // namespace

HFONT WINAPI CreatePointFontW(int p_pointSize, LPCWSTR p_face) {
  std::uintptr_t l_key = nextHandle();
  fonts()[l_key] = Font{p_face ? p_face : L"", p_pointSize};
  return handle<HFONT>(l_key);
}

BOOL WINAPI DeleteObject(HGDIOBJ p_object) { return fonts().erase(key(p_object)) ? TRUE : FALSE; }

HIMAGELIST WINAPI ImageList_Create(int p_width, int p_height, UINT, int, int) {
  if (p_width <= 0 || p_height <= 0) return nullptr;
  std::uintptr_t l_key = nextHandle();
  imageLists()[l_key] = ImageList{};
  return handle<HIMAGELIST>(l_key);
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST p_list) {
  return imageLists().erase(key(p_list)) ? TRUE : FALSE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST p_list) {
  auto l_it = imageLists().find(key(p_list));
  return l_it == imageLists().end() ? 0 : l_it->second.count;
}

BOOL WINAPI ImageList_SetImageCount(HIMAGELIST p_list, UINT p_count) {
  auto l_it = imageLists().find(key(p_list));
  if (l_it == imageLists().end()) return FALSE;
  l_it->second.count = static_cast<int>(p_count);
  return TRUE;
}

namespace pf {
namespace win32 {

FontInfo fontInfo(HFONT p_font) {
  auto l_it = fonts().find(key(p_font));
  if (l_it == fonts().end()) throw std::invalid_argument("not a font");
  return FontInfo{l_it->second.face, l_it->second.pointSize};
}

int liveFonts() { return static_cast<int>(fonts().size()); }
int liveImageLists() { return static_cast<int>(imageLists().size()); }

}  // namespace win32
}  // namespace pf
