// The plug-in's block of model data.
//
//   outer chunk 1.2
//     the elbow, pipe and component name counters (chunk 1.0), not on the clipboard
//     link records of the objects registered for copying (chunk 1.0)
//     an empty chunk 1.4
//     the used-pipes table, not on the clipboard
#include <set>
#include <sstream>
#include <string>

#include <platform/rhino.h>

#include "DataIO.h"
#include "PipeUD.h"
#include "TubewrightPlugIn.h"
#include "UserData.h"
#include "assembling/Assemblable.h"
#include "assembling/Links.h"
#include "commands/Names.h"
#include "commands/Posted.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "common/io/ReadValueError.h"
#include "component/Model.h"
#include "hostkit/ScriptCommand.h"
#include "hostkit/alert.h"
#include "info/ComponentInfo.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "nominalSize/io/Key.h"
#include "pipe/Class.h"
#include "tracekit/File.h"

namespace tw {

namespace {

// Reading compares the stored version with this one for equality. Raising it would send blocks
// written as 1.2 to the branch that accepts minor 0 and 1, so ReadDocument needs a case for 1.2 at
// the same time.
io::Version const g_blockVersion(1, 2);
io::Version const g_blocksChunkVersion(1, 4);
// Given to the counters chunk both when it is written and when it is read, so the two sides stay
// in step.
io::Version const g_countersVersion(1, 0);

// The line passed in is that of the handler, which tells the two catch-all handlers apart in the
// message.
std::string unknownException(int p_line) {
  return "Unknown exception caught in 'src\\TubewrightPlugIn':" + std::to_string(p_line);
}

// The owner of a registered link end: the object that carries it.
ON_UUID ownerId(assembling::Assemblable* p_end) {
  // A piping end gives its owner's id itself; other ends are followed as user data to the Rhino
  // object they hang on.
  if (auto* const l_piping = dynamic_cast<UserData*>(p_end)) return l_piping->get_ownerId();
  auto* const l_data = dynamic_cast<ON_UserData*>(p_end);
  // An end that is no user data and an owner that is no Rhino object both become null here, so one
  // assertion covers the two cases.
  auto* const l_object = l_data ? dynamic_cast<CRhinoObject const*>(l_data->Owner()) : nullptr;
  TW_ASSERT(l_object);
  return l_object->Attributes().m_uuid;
}

// "The following diameters were missing ..." for the sizes recreated while the model was read.
void reportRecreatedSizes() {
  std::set<nominalSize::Key> const l_keys = nominalSize::io::Key::RecreatedKeys();
  if (l_keys.empty()) return;
  std::wostringstream l_text;
  l_text << L"The following diameters were missing for this model;  they have been recreated: ";
  bool l_first = true;
  for (nominalSize::Key const& l_key : l_keys) {
    // The comma goes before the second and later entries, so the list ends in the full stop. Two
    // sizes give one comma.
    if (!l_first) l_text << L",";
    l_text << L"\n\t - " << l_key.get_DN() << L"\t" << l_key.get_NPS();
    l_first = false;
  }
  l_text << L".\n";
  hostkit::alert(l_text.str().c_str());
}

// p_what must bring its own blank line at the end, since the quoted command name follows it
// directly.
std::wstring rebuildText(wchar_t const* p_what, wchar_t const* p_command) {
  return std::wstring(p_what) + L"'" + p_command +
         L"' should be ran before continuing (it will automatically be ran before next TW "
         L"command).";
}

}  // namespace

// Returns 1 on success and 0 on failure. The pieces carry no tags that ReadDocument could search
// by, so their order and the conditions around them must match on both sides.
int TubewrightPlugIn::WriteDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                                    const CRhinoFileWriteOptions& p_options) {
  io::WriteBinaryArchive l_out(p_archive);
  try {
    // A refused outer chunk is alerted like any failure and gives 0.
    io::WriteChunk const l_block(l_out, g_blockVersion);
    // A write error inside the block gives 0 without an alert; other exceptions pass on to the
    // catch-all below, which does alert.
    try {
      bool const l_clipboard = p_options.ClipboardMode();
      // The reader makes the same choice from CopyPaste::IsPasting(). If the two conditions
      // disagreed, the links would be read where the counters stand, or the reverse.
      if (!l_clipboard) {
        io::WriteChunk const l_counters(l_out, g_countersVersion);
        info::ElbowInfo::WriteCounter(l_out);
        info::PipeInfo::WriteCounter(l_out);
        info::ComponentInfo::WriteCounter(l_out);
      }
      assembling::writeRegisteredLinks(l_out, &ownerId);
      { io::WriteChunk const l_blocks(l_out, g_blocksChunkVersion); }
      if (!l_clipboard) info::PipeData::WriteUsedPipes(l_out);
      return 1;
    } catch (io::WriteError const&) {
      return 0;
    }
  } catch (...) {
    hostkit::alert(unknownException(__LINE__).c_str());
    return 0;
  }
}

// A failure sets the result to 0 but does not end the read: the reports after the block still run,
// so the user hears about recreated sizes and unresolved pipes even when the block was refused.
int TubewrightPlugIn::ReadDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                                   const CRhinoFileReadOptions&) {
  int l_result = 1;
  try {
    traceFile() << L"Read document\n";
    if (DataIO::IsReading()) {
      io::ReadBinaryArchive l_in(p_archive);
      // Tells a failure to open the outer chunk from a failure of a chunk nested in it; both
      // arrive as ReadChunkError.
      bool l_firstChunkOK = false;
      try {
        io::ReadChunk const l_block(l_in);
        l_firstChunkOK = true;
        io::Version const& l_version = l_block.get_version();
        bool const l_pasting = assembling::CopyPaste::IsPasting();
        if (!l_pasting) {
          io::ReadChunk const l_counters(l_in, g_countersVersion);
          info::ElbowInfo::ReadCounter(l_in);
          info::PipeInfo::ReadCounter(l_in);
          info::ComponentInfo::ReadCounter(l_in);
        }
        assembling::readPendingLinks(l_in);
        // A 1.2 block has the empty chunk and, outside a paste, the used-pipes table. A 1.1 block
        // has the chunk without the table, and a 1.0 block ends after the links.
        if (l_version == g_blockVersion) {
          component::Model::SkipBlocksChunk(l_in);
          if (!l_pasting) info::PipeData::ReadUsedPipes(l_in);
        } else {
          TW_ASSERT(l_block.get_version().get_major() == 1);
          if (l_version.get_minor() != 0) {
            TW_ASSERT(l_block.get_version().get_minor() == 1);
            component::Model::SkipBlocksChunk(l_in);
          }
        }
        DataIO::Set_BlockRead();
      } catch (io::ReadChunkError const&) {
        // No block at all (a model saved without the plug-in) is refused only when piping
        // objects were read; a damaged block always is.
        if (l_firstChunkOK || !DataIO::HasNoPipingReadObjects()) {
          DataIO::AlertBlockNotFound();
          l_result = 0;
        }
      } catch (io::ReadError const&) {
        // The result is 0 either way, but the alert is left out when no piping objects were read.
        if (!DataIO::HasNoPipingReadObjects()) DataIO::AlertBlockNotFound();
        l_result = 0;
      } catch (TW_error::TW_Exception const&) {
        hostkit::alert(
            L"An error happened when trying to open file.\nPiping data have not been found.");
        // The block counts as read although it failed, unlike in the two handlers above.
        DataIO::Set_BlockRead();
        l_result = 0;
      } catch (io::ReadValueError const& l_error) {
        // A value of the block that a model cannot hold: named on a line of its own.
        hostkit::alert((L"An error happened when trying to open file.\nPiping data have not been "
                        L"found.\n" +
                        l_error.a_text)
                           .c_str());
        DataIO::Set_BlockRead();
        l_result = 0;
      }
    }
    reportRecreatedSizes();
    // A false return means that some pipes were given the default class. That is reported and
    // makes the result 0; without a default class the quoted name is empty.
    if (!info::PipeData::ResolvePendingPipes()) {
      l_result = 0;
      pipingStandard::pipe::Class* const l_default = pipingStandard::pipe::Class::Default();
      hostkit::alert((L"Some pipes were not associated with a pipe class.\n\nTheir pipe class "
                      L"has been setted to '" +
                      (l_default ? l_default->id() : std::wstring()) + L"'")
                         .c_str());
    }
    if (PipeUD::a_PipesWithoutClass) {
      hostkit::alert(rebuildText(L"Some pipes are not associated with a pipe class.\n\n",
                                 commands::names::RebuildPipes)
                         .c_str());
      // Registering the command is what backs the promise in the alert that it runs before the
      // next TW command.
      hostkit::ScriptCommand::Add_RequiredCommand(commands::rebuildPipesCommand());
    }
    if (info::ComponentInfo::a_MissingState == 1) {
      // Moving from 1 to 2 keeps a later read from repeating the alert and the registration,
      // unless the state is set to 1 again.
      info::ComponentInfo::a_MissingState = 2;
      hostkit::alert(rebuildText(L"Some components miss their piping infos.\n\n",
                                 commands::names::RebuildComponents)
                         .c_str());
      hostkit::ScriptCommand::Add_RequiredCommand(commands::rebuildComponentsCommand());
    }
  } catch (...) {
    hostkit::alert(unknownException(__LINE__).c_str());
    l_result = 0;
  }
  return l_result;
}

}  // namespace tw
