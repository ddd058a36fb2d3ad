#pragma once
// The shell calls: the folder browser (answered by "folder "path"|cancel" answers, transcribed
// as folder "START" -> "PATH"|cancel) and ShellExecuteW (recorded as shell VERB PROGRAM "PARAM",
// never run).
#include <platform/ui/object.h>

#define MAX_PATH 260

struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using PCUIDLIST_ABSOLUTE = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);

#define BIF_RETURNONLYFSDIRS 0x0001u
#define BIF_EDITBOX 0x0010u
#define BIF_NEWDIALOGSTYLE 0x0040u
#define BIF_NONEWFOLDERBUTTON 0x0200u

struct BROWSEINFOW {
  HWND hwndOwner = nullptr;
  PCIDLIST_ABSOLUTE pidlRoot = nullptr;
  LPWSTR pszDisplayName = nullptr;  // at least MAX_PATH characters
  LPCWSTR lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};

// The chosen folder (free it with CoTaskMemFree), or null when cancelled.
PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderW(BROWSEINFOW* p_info);
// The path of a folder item into a buffer of MAX_PATH characters (false when longer).
BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE p_item, LPWSTR p_path);
// The same into a buffer of p_size characters.
BOOL WINAPI SHGetPathFromIDListEx(PCIDLIST_ABSOLUTE p_item, LPWSTR p_path, DWORD p_size,
                                  int p_flags);
void WINAPI CoTaskMemFree(LPVOID p_memory);

// Records the call and returns 42 (a success value, above 32).
HINSTANCE WINAPI ShellExecuteW(HWND p_wnd, LPCWSTR p_verb, LPCWSTR p_file, LPCWSTR p_parameters,
                               LPCWSTR p_directory, int p_show);
