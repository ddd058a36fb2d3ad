#pragma once
// The Win32 stand-in: types and constants, windows without a screen, global memory, dialog
// templates, message box flags, and the registry over a file-backed key store.
#include <platform/win32/combobox.h>
#include <platform/win32/dialog_template.h>
#include <platform/win32/keyboard.h>
#include <platform/win32/listbox.h>
#include <platform/win32/memory.h>
#include <platform/win32/messagebox.h>
#include <platform/win32/path.h>
#include <platform/win32/registry.h>
#include <platform/win32/types.h>
#include <platform/win32/window.h>
