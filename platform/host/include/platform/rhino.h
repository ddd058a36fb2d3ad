#pragma once
// The headless stand-in of the host application SDK: application, plug-ins, commands, getters,
// profile, documents and their tables, objects, events and the undo journal.
#include <platform/host/app.h>
#include <platform/host/command.h>
#include <platform/host/display.h>
#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/get.h>
#include <platform/host/iterator.h>
#include <platform/host/layer.h>
#include <platform/host/object.h>
#include <platform/host/pfhost.h>
#include <platform/host/plugin.h>
#include <platform/host/profile.h>
#include <platform/host/script.h>
#include <platform/host/surfaces.h>
#include <platform/host/undo.h>
#include <platform/host/view.h>
#include <platform/host/viewport.h>
