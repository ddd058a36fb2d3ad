/*
 * Defines Element's destructor and an assignment for Log that copies nothing.
 */
#include "tracekit/Log.h"

namespace logging {
Element::~Element() = default;
}  // namespace logging

Log& Log::operator=(Log const&) { return *this; }
