#pragma once
// tw::component::Catalog: the one object whose existence means that a component catalog is
// active. Building it reads "components.xml" of the components folder into the family and
// component registries, then "stereotypes.xml"; the families and components stay in the
// registries of the component library.
//
// "components.xml" is a Boost XML archive: "Catalog" (class version 3) holding "families", a
// list of family records (io::Family), each holding its component records (io::Component).
// Saving writes a temporary file beside it and renames it over the old one: a failed save keeps
// the old file.

#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/version.hpp>

#include "common/instance/singleton.h"

namespace tw {
namespace component {

class Catalog : public instance::singleton<Catalog, 0> {
 public:
  // Registers the catalog (a second one is the assertion "_Instance() == 0"), loads
  // "components.xml" and "stereotypes.xml" of the components folder.
  Catalog();
  ~Catalog() override;

  // Reads the file into the registries. A missing file is alerted (with the question whether
  // to create a missing folder) and leaves the catalog empty; a file that cannot be read, whose
  // structure the check of component/io/ArchiveCheck.h refuses, or of a newer version throws
  // attribute::sdk::io::LoadingError naming it (and the line).
  void Load(boost::filesystem::path const& p_path);
  // Writes every registered family, in name order. A file that cannot be
  // written shows the box "Catalog save failure" naming it (io::showSaveFailure), keeps the old
  // file and gives false.
  bool Save(boost::filesystem::path const& p_path) const;
  // The same staged in the open transaction (component/io/Transaction.h); a file that cannot be
  // written throws io::FileFailure.
  void Stage(boost::filesystem::path const& p_path) const;

  // "There is no active component catalog. ..." when no catalog exists.
  static void AlertIfInactive();
  // The family tree of "tree.info" in the component tree folder, read on the first call.
  static boost::property_tree::wptree const& Get_TreeInfo();

 private:
  friend class boost::serialization::access;
  template <class Archive>
  void save(Archive& p_archive, unsigned int p_version) const;
  template <class Archive>
  void load(Archive& p_archive, unsigned int p_version);
  template <class Archive>
  void serialize(Archive& p_archive, unsigned int p_version);
  template <class Archive>
  void loadOld(Archive& p_archive, unsigned int p_version);
};

namespace io {

class Transaction;
struct FileFailure;

// The components folder joined with "components.xml".
boost::filesystem::path componentsFilePath();
// Stages the active catalog's files (nothing without one) in the open transaction:
// "components.xml" at the path, then "stereotypes.xml" and "attributes.xml" of the components
// folder. The first file that cannot be written throws FileFailure.
void stageCatalog(boost::filesystem::path const& p_path);
// Stages the catalog's files and commits the transaction (an inner one leaves the commit to the
// outermost). False when a file could not be written: everything the open transaction staged
// and changed is undone (Transaction::Abandon) and the failure shown (showSaveFailure).
bool commitCatalog(Transaction& p_transaction, boost::filesystem::path const& p_path);
// commitCatalog in a transaction of its own.
bool saveCatalog(boost::filesystem::path const& p_path);
// "Failed to write component file." in the box "Catalog save failure", or for the stereotypes
// file the alert "Failed to write stereotypes file."; the file and the system's reason on a
// second line. For the attribute values file the XML writer's alert: the file, "write error: "
// and the reason.
void showSaveFailure(FileFailure const& p);
// Whether a family name may name files under the components folder: levels separated by "/",
// none empty, "." or "..", no "\", ":", quotation mark or control character.
bool validFamilyName(std::wstring const& p);
// Empty when validFamilyName holds; otherwise a message naming the name and the rule it breaks.
std::wstring familyNameRefusal(std::wstring const& p);

}  // namespace io

}  // namespace component
}  // namespace tw

BOOST_CLASS_VERSION(tw::component::Catalog, 3)
