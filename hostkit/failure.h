#pragma once
// The one path from a failure to the designer: the text of the exception in flight, and the
// alert that shows it.
//
// The classes of this library and the assertion exception are known here; the classes of the
// other libraries and of the plug-ins through the texts they register (common/core/
// Translation.h); any other std::exception gives its what() text. An exception of no known
// class reads "Unknown exception caught in '" + p_file + "':" + p_line, p_file and p_line
// naming the catch clause.
#include <string>

#include <boost/filesystem/exception.hpp>

namespace hostkit {

// A file-system error in the designer's words: the file or folder, what could not be done
// with it and why ("'/cat/Valves' could not be deleted: the folder is not empty"), without the
// library's text. failureText gives it for such an error.
std::wstring fileErrorText(boost::filesystem::filesystem_error const& p_error);

// Call inside a catch handler.
std::wstring failureText(char const* p_file, int p_line);
// Shows failureText in an alert (hostkit::alert, also written to the trace file).
void alertFailure(char const* p_file, int p_line);

// "Unknown exception caught in '" + p_file + "':" + p_line.
std::wstring unknownFailureText(char const* p_file, int p_line);

}  // namespace hostkit
