/*
 * Simulates accelerator tables and the modifier keys without a real keyboard. A test turns text
 * into a KeyStroke with parseKeyStroke, keeps a HeldKeys object alive to press the modifiers, and
 * passes the message from keyDown to TranslateAcceleratorW. The message carries only the main key;
 * the modifiers come from the shared state behind held(), which GetKeyState reads too. Without a
 * HeldKeys alive, a stroke with modifiers is taken as the bare key.
 */
#include <platform/win32/keyboard.h>

#include <cwctype>
#include <map>
#include <memory>

namespace {

struct Table {
  std::vector<ACCEL> entries;
};

std::map<UINT, std::vector<ACCEL>>& resources() {
  static std::map<UINT, std::vector<ACCEL>> s_resources;
  return s_resources;
}
// Live tables by handle (never destroyed: handles may be released by static objects at exit).
std::map<HACCEL, std::unique_ptr<Table>>& tables() {
  static auto* s_tables = new std::map<HACCEL, std::unique_ptr<Table>>;
  return *s_tables;
}

pf::win32::KeyStroke& held() {
  static pf::win32::KeyStroke s_held;
  return s_held;
}

HACCEL create(std::vector<ACCEL> p_entries) {
  auto l_table = std::make_unique<Table>();
  l_table->entries = std::move(p_entries);
  // The handle is the table's own address, and the map owns the table, so erasing the entry frees
  // it and ends the handle.
  HACCEL const l_handle = reinterpret_cast<HACCEL>(l_table.get());
  tables()[l_handle] = std::move(l_table);
  return l_handle;
}

}  // namespace

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE, LPCWSTR p_name) {
  // The resource id travels in the pointer value itself; p_name is never read as text.
  auto const l_id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(p_name));
  if (l_id > 0xFFFF) return nullptr;
  auto const l_it = resources().find(l_id);
  // Each load copies the entries into a new table, so unregistering the resource later does not
  // affect it, and each handle needs its own destroy call.
  return l_it == resources().end() ? nullptr : create(l_it->second);
}

HACCEL WINAPI CreateAcceleratorTableW(ACCEL const* p_entries, int p_count) {
  if (!p_entries || p_count <= 0) return nullptr;
  return create(std::vector<ACCEL>(p_entries, p_entries + p_count));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL p_table) {
  return tables().erase(p_table) ? TRUE : FALSE;
}

int WINAPI TranslateAcceleratorW(HWND p_wnd, HACCEL p_table, LPMSG p_msg) {
  auto const l_it = tables().find(p_table);
  if (!p_wnd || !p_msg || l_it == tables().end() || p_msg->message != WM_KEYDOWN) return 0;
  pf::win32::KeyStroke const& l_held = held();
  for (ACCEL const& l_entry : l_it->second->entries) {
    if (!(l_entry.fVirt & FVIRTKEY) || l_entry.key != p_msg->wParam) continue;
    // All three modifiers must agree exactly: with Ctrl and Shift held, an entry for Ctrl alone
    // does not fire.
    if (((l_entry.fVirt & FSHIFT) != 0) != l_held.shift ||
        ((l_entry.fVirt & FCONTROL) != 0) != l_held.control ||
        ((l_entry.fVirt & FALT) != 0) != l_held.alt)
      continue;
    // The 1 in the high word marks the command as coming from an accelerator. The handler may
    // destroy the table during this call, so the loop must not go on afterwards; the first match
    // ends the search.
    SendMessageW(p_wnd, WM_COMMAND, MAKEWPARAM(l_entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}

SHORT WINAPI GetKeyState(int p_virtualKey) {
  pf::win32::KeyStroke const& l_held = held();
  bool const l_down = (p_virtualKey == VK_SHIFT && l_held.shift) ||
                      (p_virtualKey == VK_CONTROL && l_held.control) ||
                      (p_virtualKey == VK_MENU && l_held.alt);
  // -32768 sets just the top bit of the SHORT, the one that means the key is down.
  return l_down ? static_cast<SHORT>(-32768) : 0;
}

namespace pf {
namespace win32 {

void registerAcceleratorResource(UINT p_id, std::vector<ACCEL> p_entries) {
  resources()[p_id] = std::move(p_entries);
}
void unregisterAcceleratorResource(UINT p_id) { resources().erase(p_id); }

bool parseKeyStroke(std::wstring const& p_text, KeyStroke& p_key) {
  KeyStroke l_key;
  std::wstring l_rest = p_text;
  // Strips one modifier per turn: "Ctrl+Shift+s" leaves "Shift+s", then "s". Names are
  // case-sensitive, and a leading plus stops the loop and is refused below.
  for (std::size_t l_plus; (l_plus = l_rest.find(L'+')) != std::wstring::npos && l_plus > 0;) {
    std::wstring const l_modifier = l_rest.substr(0, l_plus);
    if (l_modifier == L"Ctrl")
      l_key.control = true;
    else if (l_modifier == L"Shift")
      l_key.shift = true;
    else if (l_modifier == L"Alt")
      l_key.alt = true;
    else
      return false;
    l_rest = l_rest.substr(l_plus + 1);
  }
  static std::map<std::wstring, int> const s_named{
      {L"Enter", VK_RETURN}, {L"Escape", VK_ESCAPE}, {L"Delete", VK_DELETE}};
  // Letters and digits use their uppercase character code as virtual key, so "s" and "S" both give
  // 0x53. An empty rest, as after "Ctrl+", fails.
  if (l_rest.size() == 1 && std::iswalnum(static_cast<wint_t>(l_rest[0])))
    l_key.virtualKey = static_cast<int>(std::towupper(static_cast<wint_t>(l_rest[0])));
  else if (s_named.count(l_rest))
    l_key.virtualKey = s_named.at(l_rest);
  else
    return false;
  // Assigned only on success, so the caller's key is untouched when the text is refused.
  p_key = l_key;
  return true;
}

// Saves the earlier state for the destructor to restore, so these objects may nest if they end in
// reverse order.
HeldKeys::HeldKeys(KeyStroke const& p_key) : a_previous(held()) { held() = p_key; }
HeldKeys::~HeldKeys() { held() = a_previous; }

MSG keyDown(HWND p_wnd, KeyStroke const& p_key) {
  MSG l_msg;
  l_msg.hwnd = p_wnd;
  l_msg.message = WM_KEYDOWN;
  l_msg.wParam = static_cast<WPARAM>(p_key.virtualKey);
  return l_msg;
}

}  // namespace win32
}  // namespace pf
