// The failures probe plug-in: HKF_Throw KIND ends with the exception KIND names, raised by the
// library code that raises it where that is cheap, else thrown as the library would.
#include "assembling/ObjectLink.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "attribute/sdk/spec/Parse.h"
#include "common/instance/indexed.h"
#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"
#include "common/io/UsedCatalogData.h"
#include "common/io/copy.h"
#include "common/units/Quantity.h"
#include "common/xml/ParseError.h"
#include "config/Env.h"
#include "constraint/continuous/Graph.h"
#include "constraint/continuous/Variable.h"
#include "constraint/discrete/Graph.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/ScriptCommand.h"
#include "nominalSize/Key.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/NPS.h"
#include "on/unitize.h"
#include "regio/RegistryKey.h"
#include "widgetkit/Directories.h"

#include <platform/on/archive.h>
#include <platform/rhino.h>

#include <boost/filesystem/path.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// PF_PLUGIN_EXPORTS at the end of the file spells the same id as text, ending in 3D4455667702, so
// a change here needs the same change there.
constexpr ON_UUID g_plugInId = {
    0x6A1C4F22, 0x8B3D, 0x4E9F, {0xAC, 0x12, 0x3D, 0x44, 0x55, 0x66, 0x77, 0x02}};
// The seventh byte of the tail is 0x79, where the command ids built in probe.cpp have 0x78. With
// 0x78 this id would equal that of HKP_End, whose last byte is also 1.
constexpr ON_UUID g_commandId = {
    0x6A1C4F22, 0x8B3D, 0x4E9F, {0xAC, 0x12, 0x3D, 0x44, 0x55, 0x66, 0x79, 0x01}};

class FailuresPlugIn : public CRhinoUtilityPlugIn {
 public:
  wchar_t const* PlugInName() const override { return L"HostkitFailures"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  wchar_t const* PlugInVersion() const override { return L"1.0"; }
  int OnLoadPlugIn() override { return 1; }
  // The kinds "unknownKey" and "order" work on the registry of nominal sizes, so it is emptied
  // when the plug-in goes.
  void OnUnloadPlugIn() override { nominalSize::Key::Clear_Instances(); }
} g_plugIn;

// A registry of the probe's own.
struct Item : instance::indexed<Item, std::wstring, 1, 0> {
  // The base takes the id under which the item is registered. The kind "duplicate" relies on this
  // constructor failing when the id is already taken.
  explicit Item(std::wstring const& p_id) : indexed(p_id) {}
};

// It derives from nothing, so neither a handler for std::exception nor one for a library's own
// class can match it.
struct Unregistered {};

// A population of no object.
struct ProbePopulation : attribute::sdk::Population {
  // The name given here appears in the alerts of the kinds "redefine" and "missingAttribute",
  // which the tests compare word for word.
  ProbePopulation() : Population(L"probe population", nullptr) {}
  bool accepts(CRhinoObject const*) const override { return false; }
};

// Each branch is meant to leave by an exception, either from the library call it makes or from its
// own throw, so the tests need no else. A name that matches no branch falls through to the end and
// returns normally, which the caller reports.
void throwKind(std::wstring const& p_kind) {
  if (p_kind == L"read") {
    // The archive holds no bytes, so the first read of an int already runs out of data.
    pf::MemoryArchive l_archive;
    io::ReadBinaryArchive l_in(l_archive);
    int l_value = 0;
    l_in.read(l_value);
  }
  if (p_kind == L"write") {
    // The fault plan lets call number 1 on the archive fail, so a single write is enough to raise
    // the failure.
    pf::MemoryArchive l_archive(pf::FaultPlan::FailCall(1));
    io::WriteBinaryArchive(l_archive).write(1);
  }
  if (p_kind == L"chunk") {
    pf::MemoryArchive l_archive;
    io::ReadBinaryArchive l_in(l_archive);
    // Opening a chunk on the empty archive fails in the constructor, with a text of its own that
    // differs from that of a plain read.
    io::ReadChunk l_chunk(l_in);
  }
  if (p_kind == L"chunkClose") {
    // A read that fails inside a damaged chunk: the chunk's own close failure is traced.
    pf::MemoryArchive l_written;
    {
      // The inner scope ends the chunk first and the writer second, the reverse of their
      // construction, so the bytes copied below hold a closed chunk.
      io::WriteBinaryArchive l_out(l_written);
      io::WriteChunk l_chunk(l_out, io::Version());
      l_out.write(std::wstring(L"payload"));
    }
    std::vector<unsigned char> const l_bytes = l_written.bytes();
    // The flipped byte is the eighth from the end. For a chunk of 40 bytes, say, that is index 32.
    pf::MemoryArchive l_damaged(l_bytes, pf::FaultPlan::FlipByte(l_bytes.size() - 8));
    io::ReadBinaryArchive l_in(l_damaged);
    io::ReadChunk l_chunk(l_in, io::Version());
    // The chunk is still open here, so its destructor runs while this exception unwinds the stack.
    // A second exception leaving the destructor would end the process, which is why the close
    // failure can only be traced and the alert shows the read error.
    throw io::ReadError();
  }
  if (p_kind == L"copy") io::copy("/nonexistent/source.txt", "/nonexistent/copy.txt");
  if (p_kind == L"ucdKey") throw io::UCDkeyError();
  if (p_kind == L"ucdUpdate") throw io::UCDupdateFailure{L"'Gate valve DN 50'"};
  if (p_kind == L"duplicate") {
    Item const l_first(L"probe item");
    // Both items live in the same scope, so the id is still held by the first when the second asks
    // for it.
    Item const l_second(L"probe item");
  }
  if (p_kind == L"lookup") Item::Get_Instance(L"missing item");
  if (p_kind == L"xml") {
    // Contexts are added from the inside out, first the node and then the file. The expected text
    // lists them the other way round, with the file on top.
    xml::ParseError l_error(L"Unexpected node 'pipe'.");
    xml::ParseError::addContext(l_error, xml::ParseError::Node, L"class");
    xml::ParseError::addContext(l_error, xml::ParseError::File, L"pipe-classes.xml");
    throw l_error;
  }
  if (p_kind == L"quantity") units::parseLength(L"twelve mm");
  if (p_kind == L"violation") {
    // The variable's domain is the interval from 0 to 1, so assigning 5 falls outside it.
    constraint::continuous::Graph l_graph;
    constraint::continuous::SimpleVariable<double>::create(
        l_graph, interval_::IntervalList(interval_::Interval(0, 1)))
        ->assign(5);
  }
  if (p_kind == L"assign") throw constraint::discrete::Graph::AssignFailure();
  if (p_kind == L"registry")
    regio::RegistryKey(HKEY_CURRENT_USER, boost::filesystem::path("Software/NoSuchProbeKey"));
  // REG_DWORD has the value 4 in the Windows headers, which is the number the alert text shows.
  if (p_kind == L"badType") throw regio::BadTypeError(REG_DWORD);
  // This depends on the variable being unset in the process that runs the host. Defining it there
  // would make the kind end without a failure.
  if (p_kind == L"missingVar") config::Env::get("TW_FAILURES_PROBE_UNSET");
  if (p_kind == L"link") throw assembling::ObjectLink::LinkError{1};
  // The size 1 1/2 is followed by a stray x, and the reader refuses the whole text.
  if (p_kind == L"nps") nominalSize::io::NPS::Read(L"1 1/2x", L' ');
  if (p_kind == L"dn") nominalSize::io::DN::Translator().get_value(L"fifty");
  if (p_kind == L"dnOption") nominalSize::io::DN::FromOptionString(L"DN_abc");
  if (p_kind == L"unknownKey") nominalSize::Key::Get_Instance(nominalSize::DN(999));
  if (p_kind == L"order") {
    // The registry is emptied first so that sizes left by an earlier kind cannot interfere with
    // the two built here.
    nominalSize::Key::Clear_Instances();
    nominalSize::Key const l_small(nominalSize::DN(15), nominalSize::NPS(8));
    nominalSize::Key const l_large(nominalSize::DN(20), nominalSize::NPS(4));
    // By DN the first key is smaller (15 before 20), by NPS it is larger (8 after 4), so the
    // comparison has no consistent answer and throws. The cast marks the unused result as
    // intended.
    static_cast<void>(l_small < l_large);
  }
  // Two of the exceptions below carry a pointer to this population and leave the function with it.
  // An automatic object would be destroyed during unwinding, before a handler sees the exception.
  // It is built the first time a call gets this far.
  static ProbePopulation s_population;
  if (p_kind == L"nameError")
    throw attribute::sdk::Attribute::NameError{L"Error in attribute named 'a-b'."};
  if (p_kind == L"redefine")
    throw attribute::sdk::Attribute::RedefineTypeError{L"weight", &s_population};
  if (p_kind == L"valueRead")
    throw attribute::sdk::Attribute::ValueReadError{L"The weight cannot be computed."};
  if (p_kind == L"noValue") throw attribute::sdk::NoValue(L"weight");
  if (p_kind == L"missingHolder") throw attribute::sdk::MissingHolder();
  if (p_kind == L"missingAttribute")
    throw attribute::sdk::Population::MissingAttribute(&s_population, L"weight");
  if (p_kind == L"duplicateAttribute")
    throw attribute::sdk::DuplicateAttribute(L"probe population", L"weight");
  if (p_kind == L"attributeError") throw attribute::sdk::Error{L"Value incompatible with type."};
  if (p_kind == L"loading") throw attribute::sdk::io::LoadingError{L"Unable to load 'x.xml'."};
  if (p_kind == L"specError") throw attribute::sdk::spec::Error("Specification refused.");
  if (p_kind == L"parse") throw attribute::sdk::spec::Parse::Error(L"Unknown attribute class : x");
  if (p_kind == L"icon") throw gui::Directories::IconError();
  if (p_kind == L"unitize") {
    // A vector of length 0 has no direction, so it cannot be scaled to length 1.
    ON_2dVector l_null(0, 0);
    on::unitize(l_null);
  }
  if (p_kind == L"profile") throw hostkit::MissingProfileEntry();
  if (p_kind == L"unregistered") throw Unregistered();
}

class ThrowCommand : public hostkit::ScriptCommand {
 public:
  ThrowCommand() : ScriptCommand(g_commandId, L"HKF_Throw") {}

 protected:
  // Nothing is caught here. The exception travels on to the code that called run, and how it is
  // turned into an alert and result 3 is what the tests observe.
  void run(bool) override {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Kind");
    l_get.GetString();
    // A null string from the getter becomes an empty kind, which matches no branch of throwKind.
    std::wstring const l_kind = l_get.String() ? l_get.String() : L"";
    throwKind(l_kind);
    // Reached only when throwKind returned, so a misspelled kind shows up as this line and a
    // normal end instead of an alert.
    RhinoApp().Print(L"no failure for %ls\n", l_kind.c_str());
  }
} g_throw;

}  // namespace

PF_PLUGIN_EXPORTS(L"HostkitFailures", L"6A1C4F22-8B3D-4E9F-AC12-3D4455667702", "1.0",
                  L"Tubewright test team")
