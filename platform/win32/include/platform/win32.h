#pragma once
// The Win32 stand-in: types and constants, and the registry over a file-backed key store.
#include <platform/win32/types.h>
#include <platform/win32/registry.h>
