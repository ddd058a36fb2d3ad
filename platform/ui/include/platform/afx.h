#pragma once
// The UI framework stand-in: objects, run-time classes, message maps, application objects,
// windows, dialogs and their data exchange, the host's file dialog, pages and options lists,
// standard controls, fonts and image lists; the shell's folder browser and ShellExecuteW; the
// window-bound Win32 calls below them.
#include <platform/ui/app.h>
#include <platform/ui/cmdtarget.h>
#include <platform/ui/controls.h>
#include <platform/ui/dialog.h>
#include <platform/ui/file_dialog.h>
#include <platform/ui/menu.h>
#include <platform/ui/modal.h>
#include <platform/ui/module.h>
#include <platform/ui/object.h>
#include <platform/ui/pages.h>
#include <platform/ui/rhino_ui.h>
#include <platform/ui/shell.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/wnd.h>
#include <platform/win32/dialog_template.h>
#include <platform/win32/memory.h>
#include <platform/win32/window.h>
