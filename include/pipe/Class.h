#pragma once
// Pipe classes: named piping standards holding one pipe (a section and free attribute values)
// per nominal size. Every class is created with new and owned by the process-wide registry,
// ordered by id; it stays registered until it is destroyed (catalogue reconciliation, unload).
// Pointers to a class and references to its pipes stay valid as long as the class and the
// pipe live.

#include <functional>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "PipingClass.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "common/instance/indexedWithDefault.h"
#include "nominalSize/Catalog.h"
#include "nominalSize/Key.h"
#include "nominalSize/PipeDiameter.h"

namespace pipingStandard {
namespace pipe {

class Class;

// One pipe of a class: its size and section (lengths in metres), and its attribute values.
class Pipe : public attribute::sdk::WithAttributeValues {
 public:
  Pipe(Class* p_class, nominalSize::Key const& p_key, nominalSize::PipeDiameter const& p_diameter)
      : a_class(p_class), a_key(p_key), a_diameter(p_diameter) {}
  Pipe(Pipe const&) = default;
  Pipe& operator=(Pipe const&) = default;
  ~Pipe() override = default;

  Class* a_class;  // the owning class, not owned
  nominalSize::Key a_key;
  nominalSize::PipeDiameter a_diameter;
};

// A catalogue file names a pipe class that is not registered.
struct MissingClass {
  std::wstring a_id;
};

class Class : public PipingClass<Class, nominalSize::RhinoOptionTag>,
              public instance::indexedWithDefault<Class, std::wstring> {
 public:
  typedef instance::common_indexed<Class, std::wstring, 1, 0, 1> Registry;
  typedef instance::indexedWithDefault<Class, std::wstring> WithDefault;
  typedef std::map<nominalSize::Key, Pipe> Pipes;
  typedef Pipes::value_type Entry;
  typedef std::function<void(Class*)> DestroyHook;

  // No pipe for a size, or none that satisfies a predicate.
  struct NotFound {};

  // Registers the class (instance::indexed_duplicate_key for an id already taken).
  explicit Class(std::wstring const& p_id);
  // Runs the destroy hooks, destroys the pipes, leaves the prefered list and the registry.
  ~Class() override;

  bool has(nominalSize::Key const& p_key) const override;

  // A new pipe without attribute values; a size already present raises the assertion
  // "l_status.second" and keeps the first pipe.
  Pipe& add(nominalSize::Key const& p_key, nominalSize::PipeDiameter const& p_diameter);
  // A missing size raises the assertion "l_it != a_pipes.end()".
  Pipe& setDiameter(nominalSize::Key const& p_key, nominalSize::PipeDiameter const& p_diameter);
  // NotFound when absent.
  Pipe const& get(nominalSize::Key const& p_key) const;
  // The first entry in size order that satisfies the predicate; NotFound when none does.
  Entry const& findPipe(std::function<bool(Entry const&)> const& p_predicate) const;
  // The sizes, ascending.
  std::list<nominalSize::Key> keys() const;
  Pipes const& pipes() const { return a_pipes; }
  // Takes the pipe of the size out of the class (nothing when absent).
  void erase(nominalSize::Key const& p_key) { a_pipes.erase(p_key); }

  // The smallest wall thickness of the class; the assertion "!a_pipes.empty()" when empty.
  nominalSize::Length minimumThickness() const;
  // The smallest over every registered class; the assertion "!l_Instances.empty()" without one.
  static nominalSize::Length MinimumThickness();

  // The "pipe" option catalogue over the registry and its prefered list, built on first need
  // (nominalSize::BadCatalogKeys naming "pipe" when an id is not an option value name).
  typedef nominalSize::Catalog<Registry::Map> Catalogue;
  static Catalogue* Get_Catalog();

  // Code that builds objects on a class (tapping classes, builders) registers what must go
  // with it; the hooks run, in registration order, when any class is destroyed.
  static void Add_DestroyHook(DestroyHook p_hook);

 private:
  Pipes a_pipes;
};

}  // namespace pipe
}  // namespace pipingStandard
