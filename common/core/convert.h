#pragma once
// Conversions between narrow text (UTF-8: configuration values, file names, registry and
// environment values) and wide text (code points in a 32-bit wchar_t).

#include <string>

// Decodes UTF-8; a byte that is not part of valid UTF-8 becomes the Latin-1 character of
// that byte, so the result is always valid (its length may differ from the byte count).
std::wstring widen(std::string const& p);
std::wstring toWString(std::string const& p);

// Encodes UTF-8. Raises the assertion "l_status == p.length()" for a lone surrogate, a value
// above U+10FFFF or an embedded null character.
std::string narrow(std::wstring const& p);
