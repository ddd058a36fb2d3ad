/*
 * Keeps fonts, image lists and icons as records in process-wide maps, without drawing anything.
 * Creating an object takes a key from nextHandle and stores a record under it; the other calls
 * look the record up by that key, and destroying erases it. An icon reaches an image list through
 * ImageList_ReplaceIcon, which stores a number standing for the icon's file. The list shares
 * ownership of the file name, so the icon may be destroyed afterwards.
 */
#include <platform/win32/window.h>

#include "window_table.h"

#include <platform/on/string.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

using namespace pf::win32::internal;

namespace {

struct Font {
  std::wstring face;
  int pointSize = 0;
};
// An icon's file, shared by the icon and every image made from it.
typedef std::shared_ptr<std::wstring const> File;

struct ImageList {
  int count = 0;
  int width = 0;
  int height = 0;
  // Per image: 0 for none, else 1 + the place of its icon's file among the list's files.
  std::vector<std::uint32_t> images;
  // Entries are only added, even when images are replaced or cut off, so the numbers held in
  // images and in icons stay valid.
  std::vector<File> files;
  // Keyed by the address of the shared string, not by its text: two icons loaded from the same
  // path get two places. The pointer held in files keeps that address from being reused.
  std::unordered_map<std::wstring const*, std::uint32_t> places;

  std::uint32_t imageOf(File const& p_file) {
    // Looked up first: most images repeat a file already listed.
    auto const l_found = places.find(p_file.get());
    if (l_found != places.end()) return l_found->second + 1;
    std::uint32_t const l_place = static_cast<std::uint32_t>(files.size());
    places.emplace(p_file.get(), l_place);
    files.push_back(p_file);
    // Shifted by one because 0 means no icon: the first file has place 0 and image value 1.
    return l_place + 1;
  }
};
struct Icon {
  File file;
  int width = 0;
  int height = 0;
  // The image list the icon was put in last, and its image value there (handles are never
  // reused).
  std::uintptr_t list = 0;
  std::uint32_t image = 0;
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
// The image list found last (images come in runs to one list); forgotten when it goes.
std::uintptr_t g_lastList = 0;
// Inserting other lists does not move a std::map element, so this pointer holds until its own list
// is erased.
ImageList* g_last = nullptr;

ImageList* findList(HIMAGELIST p_list) {
  std::uintptr_t const l_key = key(p_list);
  // A zero key never counts as a hit, because g_lastList is 0 when nothing is remembered.
  if (l_key && l_key == g_lastList) return g_last;
  auto const l_it = imageLists().find(l_key);
  if (l_it == imageLists().end()) return nullptr;
  g_lastList = l_key;
  g_last = &l_it->second;
  return g_last;
}
std::map<std::uintptr_t, Icon>& icons() {
  static auto* l_icons = new std::map<std::uintptr_t, Icon>();
  return *l_icons;
}

}  // namespace

HFONT WINAPI CreatePointFontW(int p_pointSize, LPCWSTR p_face) {
  std::uintptr_t l_key = nextHandle();
  fonts()[l_key] = Font{p_face ? p_face : L"", p_pointSize};
  return handle<HFONT>(l_key);
}

// Looks among the fonts only; a handle of another kind gives FALSE.
BOOL WINAPI DeleteObject(HGDIOBJ p_object) { return fonts().erase(key(p_object)) ? TRUE : FALSE; }

HIMAGELIST WINAPI ImageList_Create(int p_width, int p_height, UINT, int, int) {
  if (p_width <= 0 || p_height <= 0) return nullptr;
  std::uintptr_t l_key = nextHandle();
  ImageList l_list;
  l_list.width = p_width;
  l_list.height = p_height;
  imageLists()[l_key] = l_list;
  return handle<HIMAGELIST>(l_key);
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST p_list) {
  // Must be forgotten along with the list, or findList would hand out a pointer to an erased
  // element.
  if (g_lastList == key(p_list)) g_lastList = 0;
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
  // Growing adds images of value 0, which have no icon; shrinking drops the last ones. count and
  // images.size() must stay equal, since ImageList_ReplaceIcon checks an index against count and
  // then uses it on images.
  l_it->second.images.resize(p_count);
  return TRUE;
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST p_list, int p_index, HICON p_icon) {
  ImageList* const l_images = findList(p_list);
  auto l_found = icons().find(key(p_icon));
  if (!l_images || l_found == icons().end()) return -1;
  Icon& l_icon = l_found->second;
  if (p_index != -1 && (p_index < 0 || p_index >= l_images->count)) return -1;
  // Adding the same icon repeatedly to one list skips the file lookup. After a spell in another
  // list, imageOf finds the place already given, so no duplicate entry appears.
  if (l_icon.list != key(p_list)) {
    l_icon.list = key(p_list);
    l_icon.image = l_images->imageOf(l_icon.file);
  }
  if (p_index == -1) {
    l_images->images.push_back(l_icon.image);
    // With 2 images before the call, count becomes 3 and the answer is index 2.
    l_images->count = static_cast<int>(l_images->images.size());
    return l_images->count - 1;
  }
  l_images->images[static_cast<std::size_t>(p_index)] = l_icon.image;
  return p_index;
}

HANDLE WINAPI LoadImageW(HINSTANCE, LPCWSTR p_name, UINT p_type, int p_cx, int p_cy, UINT p_flags) {
  if (p_type != IMAGE_ICON || !(p_flags & LR_LOADFROMFILE) || !p_name) return nullptr;
  std::error_code l_error;
  // With the error code passed in, a path that cannot be examined gives null instead of an
  // exception. The file's content is not read, so any regular file will do.
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(pf::wideToUtf8(p_name)), l_error))
    return nullptr;
  std::uintptr_t l_key = nextHandle();
  icons()[l_key] = Icon{std::make_shared<std::wstring const>(p_name), p_cx, p_cy};
  return handle<HANDLE>(l_key);
}

BOOL WINAPI DestroyIcon(HICON p_icon) { return icons().erase(key(p_icon)) ? TRUE : FALSE; }

BOOL WINAPI AdjustWindowRectEx(LPRECT p_rect, DWORD, BOOL, DWORD) { return p_rect ? TRUE : FALSE; }

namespace pf {
namespace win32 {

FontInfo fontInfo(HFONT p_font) {
  auto l_it = fonts().find(key(p_font));
  if (l_it == fonts().end()) throw std::invalid_argument("not a font");
  return FontInfo{l_it->second.face, l_it->second.pointSize};
}

int liveFonts() { return static_cast<int>(fonts().size()); }
int liveImageLists() { return static_cast<int>(imageLists().size()); }
int liveIcons() { return static_cast<int>(icons().size()); }

ImageListInfo imageListInfo(HIMAGELIST p_list) {
  auto l_it = imageLists().find(key(p_list));
  if (l_it == imageLists().end()) throw std::invalid_argument("not an image list");
  std::vector<std::wstring> l_files;
  ImageList const& l_list = l_it->second;
  l_files.reserve(l_list.images.size());
  for (std::uint32_t const l_image : l_list.images)
    l_files.push_back(l_image ? *l_list.files[l_image - 1] : std::wstring());
  return ImageListInfo{l_it->second.width, l_it->second.height, l_files};
}

}  // namespace win32
}  // namespace pf
