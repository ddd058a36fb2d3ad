#pragma once
// The type information of a straight pipe: the catalogue pipe it is made of.
//   typed part: chunk 1.1 { chunk 1.0 {} ; data }
//   data:       chunk 1.1 { chunk 1.0 { pipe reference } }
// Older records: an info of version 1.0 (no pipe); data of version 1.0 (pipe class id and DN),
// whose pipe waits in the pending pipes when the catalogue lacks it.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "info/PipingTypeInfo.h"

namespace pipingStandard {
namespace pipe {
class Class;
class Pipe;
}  // namespace pipe
}  // namespace pipingStandard

namespace info {

struct PipeData {
  // The piping user data of a pipe without a pipe throws it.
  struct NoPipeClass {};

  static ::io::Version const a_Version;  // 1.1

  explicit PipeData(pipingStandard::pipe::Pipe* p = nullptr) : a_pipe(p) {}

  pipingStandard::pipe::Pipe* get_pipe() const { return a_pipe; }
  // The class of the pipe; assertion "a_pipe" while unresolved.
  pipingStandard::pipe::Class* get_class() const;

  void read(::io::ReadBinaryArchive& p_in, Keys const& p_nds);
  void write(::io::WriteBinaryArchive& p_out) const;

  // The used-pipes table of the model data: each class id, then each size with its diameter.
  // Reading adds to the catalogue what it lacks (a class of an unknown id is created); writing
  // lists a_UsedPipes with the catalogue's diameters and empties it.
  static void ReadUsedPipes(::io::ReadBinaryArchive& p_in);
  static void WriteUsedPipes(::io::WriteBinaryArchive& p_out);
  // Gives every pending pipe data its pipe: a class id the catalogue lacks takes the default
  // class (false then). A size the class lacks throws pipingStandard::pipe::Class::NotFound.
  // The pending pipes are emptied on every exit.
  static bool ResolvePendingPipes();
  // The first pending entry that is p_old becomes p_new.
  static void ReplacePending(PipeData* p_old, PipeData* p_new);

  typedef std::map<std::wstring, std::map<nominalSize::Key, std::list<PipeData*>>> PendingPipes;
  static PendingPipes a_PendingPipes;
  static std::map<std::wstring, std::set<nominalSize::Key>> a_UsedPipes;

  pipingStandard::pipe::Pipe* a_pipe;
};

class PipeInfo : public TypedPipingTypeInfo<PipeInfo, PipeData> {
 public:
  static ::io::Version const a_Version;  // 1.1
  static std::uint32_t a_Counter;

  explicit PipeInfo(PipeData const& p_data = PipeData());

  void ReadData(::io::ReadBinaryArchive& p_in, Keys const& p_nds) override;
  // The typed part of an info of the data.
  static void WriteTyped(::io::WriteBinaryArchive& p_out, PipeData const& p_data);

  // "Pipe" + the incremented counter.
  static ON_wString NextName();
  // chunk (major 1, minor below 2) { int counter }.
  static void ReadCounter(::io::ReadBinaryArchive& p_in);
  static void WriteCounter(::io::WriteBinaryArchive& p_out);
};

}  // namespace info
