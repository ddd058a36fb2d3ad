#pragma once
// The pipe-classes file ("pipe/pipe-classes.xml", root "pipe-classes") and the records of its
// pipes.
//
// Reading: the root's children are "pipe-class" (a class with its "item" pipes and its
// "import-csv" tables), "category" (names and unit attributes handed down to its children:
// category A holding class C gives the class A/C), "include" (another file, relative to the
// including one) and "attribute" (a pipe attribute declaration, kept pending until the pipe
// population is declared). Lengths are "60.3 mm" texts, or bare numbers when the class gives
// the unit ("OD-unit", "ID-unit", "thickness-unit").
//
// Writing: one flat file: the declared pipe attributes, then every class in id order with one
// "item" per pipe (DN, OD, ID in metres, attribute values).

#include <map>
#include <string>
#include <utility>

#include <boost/filesystem/path.hpp>
#include <boost/property_tree/ptree.hpp>

#include "attribute/sdk/io/Attribute.h"
#include "attribute/sdk/io/WithAttributeValues.h"
#include "common/io/BinaryArchive.h"
#include "nominalSize/Key.h"
#include "nominalSize/PipeDiameter.h"
#include "nominalSize/io/PipeDiameter.h"
#include "pipe/Class.h"

namespace pipingStandard {
namespace pipe {
namespace io {

typedef boost::property_tree::wptree Tree;
typedef nominalSize::io::PipeDiameter::Parameter Units;

// A table field that its column cannot convert (the field's text).
struct TranslationError {
  std::wstring a_text;
};

// The stored form of one pipe: in the file, in a model, or taken from the catalogue.
class Pipe final : public attribute::sdk::io::WithAttributeValues {
 public:
  // What one line of a table fills; one record serves every line of a table.
  struct Field {
    nominalSize::Key a_key;
    boost::optional<nominalSize::Length> a_outsideD;
    boost::optional<nominalSize::Length> a_insideD;
    boost::optional<nominalSize::Length> a_thickness;
    std::map<std::wstring, std::wstring> a_values;
  };

  // An "item" element of the class: its attribute values, then its size (UnknownKey for a
  // size the catalogue lacks) and section; the element is emptied.
  Pipe(Class* p_class, Tree& p_item, Units const& p_units);
  // A catalogue pipe, remembered for toTree.
  explicit Pipe(pipingStandard::pipe::Pipe const& p_pipe);
  // The definition stored in a model after a reference: the section (repaired when
  // implausible), then the attribute values (dropped when unreadable).
  Pipe(::io::ReadBinaryArchive& p_in, std::pair<Class*, nominalSize::Key> const& p_key);
  Pipe(Pipe const&) = default;
  Pipe& operator=(Pipe const&) = default;

  // Same class, size, section and attribute values.
  bool operator==(Pipe const& p) const;
  bool operator!=(Pipe const& p) const { return !(*this == p); }
  // The "item" content of the remembered catalogue pipe (assertion "l_return" without one).
  Tree toTree() const override;

  // The catalogue pipe of the record's class and size takes the record's section and values;
  // Class::NotFound when the class has no pipe of that size.
  static void updateCatalogPipe(Pipe const& p);

  Class* a_class;
  nominalSize::Key a_key;
  nominalSize::PipeDiameter a_diameter;

 private:
  pipingStandard::pipe::Pipe const* a_pipe;
};

// Loads the file: every class and pipe, the pending declarations. Failures:
// attribute::sdk::io::LoadingError naming the file (and the element and file context);
// what was created before the failure stays.
void loadPipeClassesFile(boost::filesystem::path const& p_path);
// Writes the whole catalogue flat (see above); failures of the XML layer pass.
void writePipeClassesFile(boost::filesystem::path const& p_path);

// Fills the class from an "import-csv" element: its table (path relative to the base folder)
// split by its "separator" expression into the columns its children name.
void importCsv(Tree& p_element, boost::filesystem::path const& p_base, Units const& p_units,
               Class* p_class);

// The pipe attribute declarations read so far, by name (the first declaration of a name wins).
typedef std::map<std::wstring, attribute::sdk::io::Attribute> PendingAttributes;
PendingAttributes& pendingAttributes();

}  // namespace io
}  // namespace pipe
}  // namespace pipingStandard
