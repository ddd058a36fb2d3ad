#pragma once
// Splitting a file path into drive, folder, file name and extension. Both "/" and "\" separate
// folders; a drive is a letter and ":" at the start. The folder keeps its last separator, the
// extension its dot: "C:\p\plugin.rhp" gives "C:", "\p\", "plugin" and ".rhp"; "a.b.c" gives
// "a.b" and ".c". Any part may be null; each is cut to its buffer size.
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

void _wsplitpath(const wchar_t* p_path, wchar_t* p_drive, wchar_t* p_dir, wchar_t* p_fname,
                 wchar_t* p_ext);
