#pragma once
// Strings of the geometry library.
//
// ON_wString holds code points (wchar_t is 32 bits here); ON_String holds bytes, read as UTF-8
// where text is meant. Converting narrow to wide decodes UTF-8, a byte that is not part of valid
// UTF-8 becoming the Latin-1 character of that value; wide to narrow encodes UTF-8, dropping
// values that are no code point (surrogates, above U+10FFFF).
//
// Indexes and lengths are int, as the host uses them. The pointer of Array() and of the
// conversion operator is never null and stays valid until the string changes.
#include <cstdarg>
#include <string>

class ON_String;

class ON_wString {
 public:
  ON_wString() = default;
  ON_wString(const wchar_t* p_text);                // null: empty
  ON_wString(const wchar_t* p_text, int p_length);  // the first p_length characters
  ON_wString(wchar_t p_c, int p_repeat = 1);
  ON_wString(const char* p_utf8);  // null: empty
  ON_wString(const ON_String& p_utf8);
  ON_wString(const std::wstring& p_text);
  ON_wString(std::wstring&& p_text);

  ON_wString& operator=(const wchar_t* p_text);
  ON_wString& operator=(const char* p_utf8);
  ON_wString& operator=(const ON_String& p_utf8);
  ON_wString& operator=(const std::wstring& p_text);

  // Size and access.
  int Length() const { return static_cast<int>(a_text.size()); }
  bool IsEmpty() const { return a_text.empty(); }
  bool IsNotEmpty() const { return !a_text.empty(); }
  void Empty() { a_text.clear(); }
  void Destroy() {
    a_text.clear();
    a_text.shrink_to_fit();
  }
  const wchar_t* Array() const { return a_text.c_str(); }
  operator const wchar_t*() const { return a_text.c_str(); }
  // The characters as a standard string.
  const std::wstring& Std() const { return a_text; }
  wchar_t& operator[](int p_index) { return a_text[static_cast<std::size_t>(p_index)]; }
  wchar_t operator[](int p_index) const { return a_text[static_cast<std::size_t>(p_index)]; }
  // Out of range: nothing, or 0.
  void SetAt(int p_index, wchar_t p_c);
  wchar_t GetAt(int p_index) const;
  // Shortens, or pads with zeros.
  void SetLength(int p_length);

  // Appending.
  ON_wString& operator+=(const ON_wString& p_text);
  ON_wString& operator+=(const wchar_t* p_text);
  ON_wString& operator+=(wchar_t p_c);
  void Append(const wchar_t* p_text, int p_count);

  // Comparison: ordinal (code point) order; NoCase folds ASCII letters.
  int Compare(const wchar_t* p_text) const;
  int CompareNoCase(const wchar_t* p_text) const;
  bool EqualNoCase(const wchar_t* p_text) const { return CompareNoCase(p_text) == 0; }

  // printf-style formatting (pf::formatText), replacing the content. As on the host, %s and %c
  // take wide arguments; %S, %hs and %hc take narrow ones; %ls is wide as well. False, and the
  // string empty, when the format cannot be applied.
  bool Format(const wchar_t* p_format, ...);
  bool FormatVargs(const wchar_t* p_format, va_list p_args);

  // Pieces (clamped to the string).
  ON_wString Left(int p_count) const;
  ON_wString Right(int p_count) const;
  ON_wString Mid(int p_first, int p_count) const;
  ON_wString Mid(int p_first) const;
  // Index of the first occurrence, or -1.
  int Find(wchar_t p_c) const;
  int Find(const wchar_t* p_text) const;
  int ReverseFind(wchar_t p_c) const;

  // Edits.
  void MakeUpper();  // ASCII letters
  void MakeLower();
  // Removes the given characters (white space by default) from the ends.
  void TrimLeft(const wchar_t* p_chars = nullptr);
  void TrimRight(const wchar_t* p_chars = nullptr);
  void TrimLeftAndRight(const wchar_t* p_chars = nullptr);
  // Replaces every occurrence; returns the number replaced.
  int Replace(const wchar_t* p_old, const wchar_t* p_new);
  int Replace(wchar_t p_old, wchar_t p_new);
  // Removes every occurrence of the character; returns the number removed.
  int Remove(wchar_t p_c);

 private:
  std::wstring a_text;
};

ON_wString operator+(const ON_wString& p_a, const ON_wString& p_b);
ON_wString operator+(const ON_wString& p_a, const wchar_t* p_b);
ON_wString operator+(const wchar_t* p_a, const ON_wString& p_b);
ON_wString operator+(const ON_wString& p_a, wchar_t p_b);
bool operator==(const ON_wString& p_a, const ON_wString& p_b);
bool operator==(const ON_wString& p_a, const wchar_t* p_b);
bool operator==(const wchar_t* p_a, const ON_wString& p_b);
bool operator!=(const ON_wString& p_a, const ON_wString& p_b);
bool operator!=(const ON_wString& p_a, const wchar_t* p_b);
bool operator!=(const wchar_t* p_a, const ON_wString& p_b);
bool operator<(const ON_wString& p_a, const ON_wString& p_b);
bool operator>(const ON_wString& p_a, const ON_wString& p_b);
bool operator<=(const ON_wString& p_a, const ON_wString& p_b);
bool operator>=(const ON_wString& p_a, const ON_wString& p_b);

class ON_String {
 public:
  ON_String() = default;
  ON_String(const char* p_text);  // null: empty
  ON_String(const char* p_text, int p_length);
  ON_String(char p_c, int p_repeat = 1);
  ON_String(const wchar_t* p_text);  // UTF-8 encoded; null: empty
  ON_String(const ON_wString& p_text);
  ON_String(const std::string& p_text);
  ON_String(std::string&& p_text);

  ON_String& operator=(const char* p_text);
  ON_String& operator=(const wchar_t* p_text);
  ON_String& operator=(const ON_wString& p_text);
  ON_String& operator=(const std::string& p_text);

  int Length() const { return static_cast<int>(a_text.size()); }
  bool IsEmpty() const { return a_text.empty(); }
  bool IsNotEmpty() const { return !a_text.empty(); }
  void Empty() { a_text.clear(); }
  void Destroy() {
    a_text.clear();
    a_text.shrink_to_fit();
  }
  const char* Array() const { return a_text.c_str(); }
  operator const char*() const { return a_text.c_str(); }
  const std::string& Std() const { return a_text; }
  char& operator[](int p_index) { return a_text[static_cast<std::size_t>(p_index)]; }
  char operator[](int p_index) const { return a_text[static_cast<std::size_t>(p_index)]; }
  void SetLength(int p_length);

  ON_String& operator+=(const ON_String& p_text);
  ON_String& operator+=(const char* p_text);
  ON_String& operator+=(char p_c);
  void Append(const char* p_text, int p_count);

  int Compare(const char* p_text) const;
  int CompareNoCase(const char* p_text) const;
  bool EqualNoCase(const char* p_text) const { return CompareNoCase(p_text) == 0; }

  // printf-style formatting (pf::formatText, the C conventions), replacing the content with
  // UTF-8. False, and the string empty, when the format cannot be applied.
  bool Format(const char* p_format, ...);
  bool FormatVargs(const char* p_format, va_list p_args);

  ON_String Left(int p_count) const;
  ON_String Right(int p_count) const;
  ON_String Mid(int p_first, int p_count) const;
  ON_String Mid(int p_first) const;
  int Find(char p_c) const;
  int Find(const char* p_text) const;
  int ReverseFind(char p_c) const;

  void MakeUpper();
  void MakeLower();
  void TrimLeft(const char* p_chars = nullptr);
  void TrimRight(const char* p_chars = nullptr);
  void TrimLeftAndRight(const char* p_chars = nullptr);
  int Replace(const char* p_old, const char* p_new);
  int Remove(char p_c);

 private:
  std::string a_text;
};

ON_String operator+(const ON_String& p_a, const ON_String& p_b);
ON_String operator+(const ON_String& p_a, const char* p_b);
ON_String operator+(const char* p_a, const ON_String& p_b);
bool operator==(const ON_String& p_a, const ON_String& p_b);
bool operator==(const ON_String& p_a, const char* p_b);
bool operator==(const char* p_a, const ON_String& p_b);
bool operator!=(const ON_String& p_a, const ON_String& p_b);
bool operator!=(const ON_String& p_a, const char* p_b);
bool operator!=(const char* p_a, const ON_String& p_b);
bool operator<(const ON_String& p_a, const ON_String& p_b);

namespace pf {
// UTF-8 to code points (invalid bytes become Latin-1 characters) and back (non-characters
// dropped).
std::wstring utf8ToWide(const std::string& p_text);
std::string wideToUtf8(const std::wstring& p_text);
// Code points to UTF-16 code units and back. False when a value is no code point (a surrogate,
// above U+10FFFF) or a surrogate is unpaired.
bool wideToUtf16(const std::wstring& p_text, std::u16string& p_units);
bool utf16ToWide(const std::u16string& p_units, std::wstring& p_text);
// "TEXT: REASON", the reason the system gives for p_errno ("cannot open F: Permission denied").
std::string systemFailure(const std::string& p_text, int p_errno);

// printf-style formatting over a wide or a narrow (UTF-8) format, as the host formats text.
// Conversions d i u x X o (lengths hh h l ll z j t), e E f F g G (L), c C s S, p (written
// "(pointer)") and %; flags "-+ #0'", width and precision (also "*"). A wide format takes %c and
// %s as wide, %hc, %hs, %C and %S as narrow; a narrow format takes %c and %s as narrow, %lc, %ls,
// %C and %S as wide. False when the format is null, holds an unknown conversion (kept as
// written) or ends inside one; p_out has the text formatted all the same.
bool formatText(std::wstring& p_out, const wchar_t* p_format, va_list p_args);
bool formatText(std::wstring& p_out, const char* p_format, va_list p_args);
}  // namespace pf
