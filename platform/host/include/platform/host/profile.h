#pragma once
// The profile: persistent settings in sections of typed entries, kept in "profile.txt".
//
// The host hands a CRhinoProfileContext and a section name to LoadProfile/SaveProfile of
// plug-ins (section: the plug-in name) and commands (section: "<plug-in>\<command>").
// Loads return false, leaving the value as it was, when the entry is missing or has another
// type. Saves return false for an empty entry name, a write over 1 MiB, or while profile
// writes are refused (the `@fault profile-readonly` directive).
//
// File format: "[section]" lines, then "entry : TYPE = VALUE" lines, TYPE one of bool, int,
// double, string, bytes. Strings are C-escaped in double quotes; bytes are hexadecimal; doubles
// round-trip. Sections and entries are written in name order.
#include <platform/on.h>

#include <map>
#include <string>
#include <vector>

class CRhinoProfileContext {
 public:
  CRhinoProfileContext() = default;

  bool LoadProfileBool(const wchar_t* p_section, const wchar_t* p_entry, bool& p_value) const;
  bool LoadProfileInt(const wchar_t* p_section, const wchar_t* p_entry, int& p_value) const;
  bool LoadProfileDouble(const wchar_t* p_section, const wchar_t* p_entry, double& p_value) const;
  bool LoadProfileString(const wchar_t* p_section, const wchar_t* p_entry,
                         ON_wString& p_value) const;
  // p_size: in, the buffer's capacity; out, the stored size. False (nothing copied, the size
  // set to the stored size) when the buffer is too small.
  bool LoadProfileBuffer(const wchar_t* p_section, const wchar_t* p_entry, void* p_buffer,
                         unsigned long& p_size) const;

  bool SaveProfileBool(const wchar_t* p_section, const wchar_t* p_entry, bool p_value);
  bool SaveProfileInt(const wchar_t* p_section, const wchar_t* p_entry, int p_value);
  bool SaveProfileDouble(const wchar_t* p_section, const wchar_t* p_entry, double p_value);
  bool SaveProfileString(const wchar_t* p_section, const wchar_t* p_entry, const wchar_t* p_value);
  bool SaveProfileBuffer(const wchar_t* p_section, const wchar_t* p_entry, const void* p_buffer,
                         unsigned long p_size);

  // ---- The store ----
  struct Value {
    enum Type {
      Bool,
      Int,
      Double,
      String,
      Bytes,
    };
    Type type = String;
    bool b = false;
    int i = 0;
    double d = 0;
    std::wstring s;
    std::vector<unsigned char> bytes;
  };
  using Section = std::map<std::wstring, Value>;

  // Replaces the content with the file's; a missing file gives an empty profile. Throws
  // std::runtime_error naming the file and line for a malformed file.
  void readFile(const std::string& p_path);
  // Writes the content (to a temporary file, then renamed). Throws std::runtime_error.
  void writeFile(const std::string& p_path) const;
  std::string toText() const;
  void fromText(const std::string& p_text, const std::string& p_name);

  void clear() { a_sections.clear(); }
  // Refuses (or accepts again) every save.
  void setReadOnly(bool p_readOnly) { a_readOnly = p_readOnly; }
  bool readOnly() const { return a_readOnly; }
  const std::map<std::wstring, Section>& sections() const { return a_sections; }

 private:
  const Value* find(const wchar_t* p_section, const wchar_t* p_entry) const;
  bool store(const wchar_t* p_section, const wchar_t* p_entry, Value p_value, std::size_t p_size);

  std::map<std::wstring, Section> a_sections;
  bool a_readOnly = false;
};
