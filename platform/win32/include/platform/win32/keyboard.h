#pragma once
// Keys and accelerator tables: key-down messages, the keys held down, accelerator tables
// registered by the library that owns them (resources written as C++ tables), their
// translation into WM_COMMAND, and what the designer types.
#include <platform/win32/window.h>

#include <string>
#include <vector>

#define WM_KEYDOWN 0x0100u

#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_DELETE 0x2E

#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

using SHORT = std::int16_t;

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
using LPMSG = MSG*;

struct ACCEL {
  BYTE fVirt = 0;
  WORD key = 0;
  WORD cmd = 0;
};
struct HACCEL__;
using HACCEL = HACCEL__*;

#define MAKEINTRESOURCEW(i) \
  (reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW

// The table registered under the id (MAKEINTRESOURCE); null when there is none. The instance is
// not looked at: tables are registered process-wide.
HACCEL WINAPI LoadAcceleratorsW(HINSTANCE p_instance, LPCWSTR p_name);
HACCEL WINAPI CreateAcceleratorTableW(ACCEL const* p_entries, int p_count);
BOOL WINAPI DestroyAcceleratorTable(HACCEL p_table);
// A key-down message matching an entry (virtual key and Shift, Ctrl, Alt as held) sends
// WM_COMMAND (high word 1) with the entry's command to p_wnd; nonzero when it did.
int WINAPI TranslateAcceleratorW(HWND p_wnd, HACCEL p_table, LPMSG p_msg);
#define LoadAccelerators LoadAcceleratorsW
#define TranslateAccelerator TranslateAcceleratorW
// Negative while the key is held down (Shift, Ctrl and Alt only).
SHORT WINAPI GetKeyState(int p_virtualKey);

namespace pf {
namespace win32 {

void registerAcceleratorResource(UINT p_id, std::vector<ACCEL> p_entries);
void unregisterAcceleratorResource(UINT p_id);

// A typed key with its modifiers: "Ctrl+A", "Shift+Ctrl+Delete", "Escape"; false when the text
// names no key.
struct KeyStroke {
  int virtualKey = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
};
bool parseKeyStroke(std::wstring const& p_text, KeyStroke& p_key);
// While it lives, the modifiers of the stroke are held down (GetKeyState).
class HeldKeys {
 public:
  explicit HeldKeys(KeyStroke const& p_key);
  ~HeldKeys();
  HeldKeys(HeldKeys const&) = delete;
  HeldKeys& operator=(HeldKeys const&) = delete;

 private:
  KeyStroke a_previous;
};
// The key-down message of the stroke for the window.
MSG keyDown(HWND p_wnd, KeyStroke const& p_key);

}  // namespace win32
}  // namespace pf
