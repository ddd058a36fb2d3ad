#pragma once
// tw::component::io::Transaction: the catalog files a command changes change together. Every
// writer of catalog files (components.xml, stereotypes.xml, attributes.xml, the shape files)
// stages its file in the open transaction; the commit then puts every staged file in place, or
// none of them.
//
// Staging writes the new file in the staging folder ("catalog.staging" of the components
// folder; a numbered folder per file, the file under the target's name) and syncs it; a file to
// remove is only noted. The commit writes the journal
// ("catalog.journal" of the components folder: the staged files, their targets and where the
// old files go), then per staged file moves the old file aside into the staging folder and the
// new one into place, removals last; then it removes the journal and the staging folder with
// the old files. A step that fails puts back what was moved and removes what was staged; the
// changes in memory registered with Undo are undone, newest first. A process that ends during
// the commit leaves the journal: Recover, at the next start, finishes the commit; one that ends
// before leaves no journal, and Recover removes the staged files.
//
// Transactions nest: an inner one joins the open one, and only the outermost commits or undoes.
#include <functional>
#include <string>

#include <boost/filesystem/path.hpp>
#include <boost/property_tree/ptree.hpp>

namespace tw {
namespace component {
namespace io {

// A file step that failed: the file and the system's reason.
struct FileFailure {
  boost::filesystem::path a_path;
  std::string a_reason;

  // "'PATH': REASON".
  std::wstring text() const;
};

class Transaction {
 public:
  // Opens a transaction, or joins the open one.
  Transaction();
  // The outermost one undoes what is staged and not committed.
  ~Transaction();
  Transaction(Transaction const&) = delete;
  Transaction& operator=(Transaction const&) = delete;

  // The outermost one puts the staged files in place, then runs the Then actions; a failed step
  // undoes everything (files and memory) and throws FileFailure. An inner one does nothing.
  void commit();

  // Undoes everything the open transaction (outermost included) staged and changed; it stays
  // open, empty.
  static void Abandon();
  // Whether a transaction is open.
  static bool IsOpen();
  // The file that p_write writes at the path it is given becomes the target's new content at
  // the commit (it replaces what an earlier stage of the same target staged). A failed step
  // throws FileFailure, and what p_write throws reaches the caller; the target's earlier stage
  // is kept either way. An open transaction is required (assertion "IsOpen()").
  static void Stage(boost::filesystem::path const& p_target,
                    std::function<void(boost::filesystem::path const&)> const& p_write);
  // The file staged for the target in the open transaction (for reading it before the
  // commit), or the target.
  static boost::filesystem::path Current(boost::filesystem::path const& p_target);
  // Stage of an XML file (xml::writeFile of the tree under the root name); a file that cannot be
  // written throws FileFailure naming the target.
  static void StageXml(std::wstring const& p_root, boost::property_tree::wptree const& p_tree,
                       boost::filesystem::path const& p_target);
  // Drops what the open transaction staged for the target (nothing when it staged nothing).
  static void Unstage(boost::filesystem::path const& p_target);
  // The file is removed at the commit, after every staged file is in place. A missing file
  // stages nothing; a folder throws boost::filesystem::filesystem_error.
  static void Remove(boost::filesystem::path const& p_target);
  // A change in memory: undone by p_undo when the transaction is undone; p_then (when given)
  // runs after a commit, in order, those marked last after the others.
  static void Change(std::function<void()> const& p_undo, std::function<void()> const& p_then,
                     bool p_last = false);

  // At start-up: the journal of the folder finished and the staging folder removed.
  static void Recover(boost::filesystem::path const& p_folder);
  static boost::filesystem::path JournalPath(boost::filesystem::path const& p_folder);
  static boost::filesystem::path StagingPath(boost::filesystem::path const& p_folder);

 private:
  bool a_outermost;
};

}  // namespace io
}  // namespace component
}  // namespace tw
