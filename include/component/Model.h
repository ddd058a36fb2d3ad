#pragma once
// Component shapes as block definitions: each catalogue component has a shape file (a model
// file under the components folder: FAMILY/ID.3dm, ID the last element of the component's
// identifier string); in a document it is one block definition, made on first use by
// inserting the file and then placed as block instances. The registry of definitions follows
// the active document.

#include <exception>
#include <list>
#include <string>

#include <platform/on/xform.h>
#include <boost/filesystem/path.hpp>

#include <set>

#include "nominalSize/Circle.h"

class CRhinoInstanceDefinition;
class CRhinoObject;

namespace component {
class Component;
class Family;
class DressedInfo;
}  // namespace component
namespace hostkit {
class Doc;
}
namespace io {
class ReadBinaryArchive;
}

namespace tw {
class ComponentUD;
class ConnectionCircle;

namespace component {

class Model {
 public:
  // A shape file is missing or its insertion failed.
  struct ImportFailed : std::exception {
    char const* what() const noexcept override { return "Import of the component failed."; }
  };

  // The components folder / family name / last element of the identifier string + ".3dm".
  static boost::filesystem::path FilePath(std::wstring const& p_idString,
                                          std::wstring const& p_familyName);
  static boost::filesystem::path FilePath(::component::Component const& p);

  // Whether the document has the component's definition (a stale entry is dropped).
  static bool Has_Definition(std::wstring const& p_id, hostkit::Doc& p_doc);
  // The registered definition (assertion "l_it != a_Blocks.end()"), undeleted when deleted.
  static CRhinoInstanceDefinition const* Get_Definition(std::wstring const& p_id,
                                                        hostkit::Doc& p_doc);
  // Runs the host's Insert on the shape file; a missing file or a failed script is alerted and
  // throws ImportFailed.
  static void InsertFile(::component::Component const& p);
  // The component's definition, inserted on first use; no block instance after the insert
  // alerts "Import of the component failed." and ends the command (status 3).
  static CRhinoInstanceDefinition const* Import(::component::Component const& p,
                                                hostkit::Doc& p_doc);
  // An instance of the component's definition under the transform, scaled first from the
  // definition's unit to the model unit, on the layer. A component the layer rules refuse on
  // the layer is alerted "This component is not allowed on this layer." and ends the command
  // (status 3). With piping data, the instance carries
  // a ComponentUD whose ports are the component's circles under the transform (not scaled).
  static CRhinoObject* AddInstance(::component::Component const& p, hostkit::Doc& p_doc,
                                   ON_Xform const& p_xform, bool p_withPipingData, int p_layer);
  // Writes the selection (at least one object, assertion "l_it"), moved to the piping root
  // layer, as a model file at the path, staged in the catalog transaction
  // (component/io/Transaction.h; one of its own when none is open), whose commit makes its
  // folders; a script error reaches the caller, a failed file step throws io::FileFailure. A
  // path holding a quotation mark or a control character is alerted and throws ImportFailed
  // before anything changes.
  static void ExportSelection(boost::filesystem::path const& p_path, hostkit::Doc& p_doc);
  // The selection as the component's shape file, exploded first when asked (a failed Explode is
  // ignored).
  static void Export(::component::Component const& p, hostkit::Doc& p_doc, bool p_explode);
  // Takes the component out of its family and stages the removal of its shape file in the
  // catalog transaction (one of its own when none is open); once it commits, the definition
  // entry is dropped, the component deleted, then the family when it is left empty; undone, the
  // component is filed again (assertions "p_f == p->get_family()", "l_it !=
  // p_f->get_items().end()", "l_it2 != l_it->second.end()" when the family does not file it). A
  // shape file that cannot be removed (a folder) throws the file-system error first, and a failed
  // commit io::FileFailure. A component that others are made of is the assertion
  // "!p->has_client()" (callers refuse it).
  static void Remove(::component::Component* p);
  // Moves the component to the family (its item there: component::Family::add_item_, whose
  // ComponentAlreadyExisting reaches the caller with nothing changed) and stages the removal of
  // its shape file as Remove does; once the transaction commits, its definition entry is dropped
  // and the family it left deleted when empty; undone, it goes back.
  static void Move(::component::Component* p, ::component::Family* p_family);
  // Takes the component out of the catalog in memory at once (its definition entry, its family,
  // the family when left empty), no file touched: the undo of a component made by a run.
  static void Discard(::component::Component* p);
  // The family's components out of it and the removal of their shape files staged in the
  // catalog transaction, as Remove does; the commit deletes the family with its components
  // (component::Family::Delete). A shape file that cannot be removed throws the file-system
  // error before anything changes.
  static void RemoveFamily(::component::Family* p);
  // Reads and drops the former component-blocks chunk of the model data: 1.0 a count of
  // (text, int) entries, 1.1 and 1.2 a count of (text, int, record in its model chunk form)
  // entries, 1.3 and 1.4 empty; any other version is the assertion
  // "l_chunk.get_version() == ::io::Version()". A refused chunk throws io::ReadChunkError, a
  // failed read io::ReadError.
  static void SkipBlocksChunk(::io::ReadBinaryArchive& p_in);
  // Rebuilds the registry from the placed components of the active document: each one's
  // definition under its component (the last placement met wins). A component data whose owner
  // is not a block instance is given the walked object as its owner.
  static void RefreshBlocks();
  // The dressed component placed: the main component with the identity, then each item with
  // its placement, all without piping data on the current layer, and all selected (assertion
  // "l_component" without a main component).
  static void InsertDressing(::component::DressedInfo const& p, hostkit::Doc& p_doc);
  // The description of a dressed component made of the placed components: the others as items
  // placed relative to the main one (in set order, indices 0, 1, ...; the main one last), the
  // joints between them once each, every other circle free.
  static ::component::DressedInfo* BuildDressedInfo(ComponentUD const& p_main,
                                                    std::set<ComponentUD const*> const& p_others);
  // The placement of the component's instance (assertion "l_obj" when its owner is not one).
  static ON_Xform Get_InstanceXform(ComponentUD const& p);
  // The placement that AddInstance was given for the instance: its transform without the
  // scaling from its definition's unit to the model unit.
  static ON_Xform Get_Placement(ComponentUD const& p);
  // The catalog circle of the component at the position of the placed circle among its
  // element's circles (assertions "l_data->get_componentId() == p->id()",
  // "p->get_circles().size() == l_ccs.size()", "l_it != l_last").
  static nominalSize::Circle Get_CatalogCircle(::component::Component const* p,
                                               ConnectionCircle const* p_circle);
  // Records the document's definition of the component (the import's last step).
  static void Register(::component::Component const& p, int p_definitionIndex);
  // Forgets every definition (the document closes).
  static void Clear();
};

}  // namespace component
}  // namespace tw
