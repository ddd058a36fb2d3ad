/*
 * Holds what the pipe, elbow and component infos share: the outer record with its type code, the
 * drawing of names and the storage of counters. Write() puts the code before the data, and Read()
 * uses it to create the matching class, which then reads the rest itself. A new kind of info needs
 * a code of its own here and in its constructor.
 */
#include "info/PipingTypeInfo.h"

#include <cwchar>
#include <iterator>
#include <memory>
#include <string>

#include "common/core/TW_error.h"
#include "info/ComponentInfo.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"

namespace info {

::io::Version const PipingTypeInfo::a_Version(1, 0);

void PipingTypeInfo::Write(::io::WriteBinaryArchive& p_out) const {
  ::io::WriteChunk const l_chunk(p_out, a_Version);
  p_out.write(a_code);
  WriteData(p_out);
}

PipingTypeInfo* PipingTypeInfo::Read(::io::ReadBinaryArchive& p_in, Keys const& p_nds) {
  ::io::ReadChunk const l_chunk(p_in, a_Version);
  int l_code = 0;
  ::io::Access::Read(p_in, l_code);
  // Frees the half-read info if ReadData() throws. On success, release() hands it to the caller,
  // who then owns it.
  std::unique_ptr<PipingTypeInfo> l_info;
  switch (l_code) {
    case 1:
      l_info.reset(new PipeInfo);
      break;
    case 2:
      l_info.reset(new ElbowInfo);
      break;
    case 3:
      l_info.reset(new ComponentInfo);
      break;
    default:
      // Has to leave the function, since l_info is still null and is used right after the switch.
      TW_FAIL();
  }
  l_info->ReadData(p_in, p_nds);
  return l_info.release();
}

// Changes the name in place: Pipe3 becomes C_Pipe3. A second call adds the prefix again.
void PipingTypeInfo::addNamePrefix(ON_wString& p_name) {
  ON_wString l_name(L"C_");
  l_name += p_name;
  p_name = l_name;
}

ON_wString PipingTypeInfo::nextName(wchar_t const* p_kind, std::uint32_t& p_counter) {
  // Every info built draws a name, records read too: no formatting through the C library, and
  // the name made whole before it becomes a string.
  std::size_t const l_kind = std::wcslen(p_kind);
  wchar_t l_text[32];
  // Ten digits hold the largest 32-bit counter, 4294967295, which leaves 22 characters for the
  // kind.
  TW_ASSERT(l_kind + 10 <= sizeof l_text / sizeof l_text[0]);
  wchar_t* const l_end = l_text + l_kind + 10;
  wchar_t* l_first = l_end;
  std::uint32_t l_value = ++p_counter;
  // Writes the digits from the end backwards. With the kind Elbow and a counter of 41, the value
  // 42 gives 2, then 4, and the kind is put before them: Elbow42. The loop runs at least once, so
  // a counter that has wrapped to 0 still gets a digit.
  do {
    *--l_first = static_cast<wchar_t>(L'0' + l_value % 10);
    l_value /= 10;
  } while (l_value != 0);
  l_first -= l_kind;
  std::wmemcpy(l_first, p_kind, l_kind);
  return ON_wString(l_first, static_cast<int>(l_end - l_first));
}

void PipingTypeInfo::writeCounter(::io::WriteBinaryArchive& p_out, ::io::Version const& p_version,
                                  std::uint32_t p_counter) {
  ::io::WriteChunk const l_chunk(p_out, p_version);
  // Stored as an int, which readCounterValue() turns back into an unsigned number.
  p_out.write(static_cast<int>(p_counter));
}

std::uint32_t PipingTypeInfo::readCounterValue(::io::ReadBinaryArchive& p_in) {
  int l_counter = 0;
  ::io::Access::Read(p_in, l_counter);
  return static_cast<std::uint32_t>(l_counter);
}

}  // namespace info
