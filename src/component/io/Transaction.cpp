#include "component/io/Transaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

#include <platform/host/file_steps.h>
#include <boost/filesystem/operations.hpp>

#include "CatalogConfiguration.h"
#include "common/core/TW_error.h"
#include "common/core/Translation.h"
#include "common/core/convert.h"
#include "common/xml/File.h"

namespace tw {
namespace component {
namespace io {

namespace fs = boost::filesystem;

namespace {

char const g_journalHeader[] = "tubewright catalog journal 1";

// A failed file step that no command turned into its own message.
TW_error::TextOf<FileFailure> const g_fileFailureText{
    [](FileFailure const& p) { return L"Failed to write component file.\n" + p.text(); }};

// A staged file (a_staged empty: a removal) and its target.
struct StagedFile {
  fs::path a_target;
  fs::path a_staged;
  fs::path a_aside;  // where the old file goes during the commit
  bool a_hadTarget = false;
  bool a_moved = false;
};

struct StagingState {
  int a_depth = 0;
  fs::path a_folder;  // of the journal and the staging folder; empty before the first stage
  bool a_stagingMade = false;
  unsigned a_serial = 0;
  std::vector<StagedFile> a_entries;
  std::vector<std::function<void()>> a_undo;
  std::vector<std::function<void()>> a_then;
  std::vector<std::function<void()>> a_last;
};

// Never destroyed: a transaction may end while the plug-in unloads.
StagingState& stagingState() {
  static auto* const s_state = new StagingState;
  return *s_state;
}

[[noreturn]] void failFileStep(fs::path const& p_path, int p_errno) {
  throw FileFailure{p_path, std::strerror(p_errno)};
}

// The host's count of file steps; a planted fault fails the step.
void takeFileStep(fs::path const& p_path) {
  if (int const l_errno = pf::fileStep()) failFileStep(p_path, l_errno);
}

void syncStagedPath(fs::path const& p_path, bool p_folder) {
  int const l_fd =
      ::open(p_path.c_str(), (p_folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (l_fd < 0) failFileStep(p_path, errno);
  int const l_status = ::fsync(l_fd);
  int const l_errno = errno;
  ::close(l_fd);
  if (l_status != 0 && !p_folder) failFileStep(p_path, l_errno);
}

bool pathPresent(fs::path const& p) {
  struct stat l_status;
  return ::lstat(p.c_str(), &l_status) == 0;
}

void moveFile(fs::path const& p_from, fs::path const& p_to) {
  if (::rename(p_from.c_str(), p_to.c_str()) != 0) failFileStep(p_to, errno);
}

// Removes the staged files and the staging folder (no step counted: nothing of the catalog).
void clearStaging(StagingState& p) {
  boost::system::error_code l_ignored;
  if (p.a_stagingMade) fs::remove_all(Transaction::StagingPath(p.a_folder), l_ignored);
  p.a_stagingMade = false;
}

void resetStaging(StagingState& p) {
  p.a_entries.clear();
  p.a_undo.clear();
  p.a_then.clear();
  p.a_last.clear();
  p.a_folder.clear();
  p.a_serial = 0;
}

void undoChanges(StagingState& p) {
  std::vector<std::function<void()>> l_undo;
  l_undo.swap(p.a_undo);
  for (auto l_it = l_undo.rbegin(); l_it != l_undo.rend(); ++l_it) {
    try {
      (*l_it)();
    } catch (...) {
      // The rest of the changes are undone all the same.
    }
  }
}

// The staging folder, made once per transaction; what an earlier run left there (a commit that
// could not remove its journal) finished first.
void makeStaging(StagingState& p) {
  if (p.a_stagingMade) return;
  fs::path const l_staging = Transaction::StagingPath(p.a_folder);
  if (pathPresent(l_staging) || pathPresent(Transaction::JournalPath(p.a_folder)))
    Transaction::Recover(p.a_folder);
  takeFileStep(l_staging);
  // Beside files outside the components folder, their folder is made (one level) as the XML
  // writer makes it.
  if (p.a_folder != componentsFolder() && !pathPresent(p.a_folder) &&
      ::mkdir(p.a_folder.c_str(), 0755) != 0)
    failFileStep(p.a_folder, errno);
  if (::mkdir(l_staging.c_str(), 0755) != 0) failFileStep(l_staging, errno);
  p.a_stagingMade = true;
}

void abandonStaging(StagingState& p) {
  clearStaging(p);
  undoChanges(p);
  resetStaging(p);
}

std::string journalText(std::vector<StagedFile> const& p_entries) {
  std::string l_text = std::string(g_journalHeader) + "\n";
  for (StagedFile const& l_entry : p_entries) {
    if (l_entry.a_staged.empty())
      l_text += "remove\t" + l_entry.a_target.string() + "\t" + l_entry.a_aside.string() + "\n";
    else
      l_text += "file\t" + l_entry.a_staged.string() + "\t" + l_entry.a_target.string() + "\t" +
                l_entry.a_aside.string() + "\n";
  }
  return l_text + "end\n";
}

void writeJournal(fs::path const& p_path, std::string const& p_text) {
  takeFileStep(p_path);
  int const l_fd = ::open(p_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (l_fd < 0) failFileStep(p_path, errno);
  std::size_t l_done = 0;
  while (l_done < p_text.size()) {
    ssize_t const l_count = ::write(l_fd, p_text.data() + l_done, p_text.size() - l_done);
    if (l_count < 0 && errno == EINTR) continue;
    if (l_count <= 0) {
      int const l_errno = l_count < 0 ? errno : EIO;
      ::close(l_fd);
      ::unlink(p_path.c_str());
      failFileStep(p_path, l_errno);
    }
    l_done += std::size_t(l_count);
  }
  if (::fsync(l_fd) != 0 || ::close(l_fd) != 0) {
    int const l_errno = errno;
    ::unlink(p_path.c_str());
    failFileStep(p_path, l_errno);
  }
}

// Puts back what the commit moved, newest first, and removes the folders it made.
void putBack(std::vector<StagedFile>& p_entries, std::vector<fs::path> const& p_made) {
  for (auto l_it = p_entries.rbegin(); l_it != p_entries.rend(); ++l_it) {
    if (l_it->a_moved) ::rename(l_it->a_target.c_str(), l_it->a_staged.c_str());
    if (l_it->a_hadTarget) ::rename(l_it->a_aside.c_str(), l_it->a_target.c_str());
  }
  for (auto l_it = p_made.rbegin(); l_it != p_made.rend(); ++l_it) ::rmdir(l_it->c_str());
}

// The target's missing folders made, outermost first (each a step), noted for the undo.
void makeTargetFolders(fs::path const& p_folder, std::vector<fs::path>& p_made) {
  if (p_folder.empty() || pathPresent(p_folder)) return;
  makeTargetFolders(p_folder.parent_path(), p_made);
  takeFileStep(p_folder);
  if (::mkdir(p_folder.c_str(), 0755) != 0) failFileStep(p_folder, errno);
  p_made.push_back(p_folder);
}

// The staged files put in place; the old ones end in the staging folder.
void applyStaged(StagingState& p, fs::path const& p_journal) {
  std::vector<fs::path> l_made;
  std::set<fs::path> l_folders;
  try {
    for (StagedFile& l_entry : p.a_entries) {
      struct stat l_status;
      bool const l_present = ::lstat(l_entry.a_target.c_str(), &l_status) == 0;
      // A folder in the file's place is not the commit's to move.
      if (l_present && S_ISDIR(l_status.st_mode)) failFileStep(l_entry.a_target, EISDIR);
      if (l_present) {
        takeFileStep(l_entry.a_target);
        moveFile(l_entry.a_target, l_entry.a_aside);
        l_entry.a_hadTarget = true;
      }
      if (l_entry.a_staged.empty()) continue;
      makeTargetFolders(l_entry.a_target.parent_path(), l_made);
      takeFileStep(l_entry.a_target);
      moveFile(l_entry.a_staged, l_entry.a_target);
      l_entry.a_moved = true;
      l_folders.insert(l_entry.a_target.parent_path());
    }
    for (fs::path const& l_folder : l_folders) syncStagedPath(l_folder, true);
  } catch (FileFailure const&) {
    putBack(p.a_entries, l_made);
    ::unlink(p_journal.c_str());
    throw;
  }
}

// What is left once everything is in place: the journal, then the old files. A failure leaves
// the journal or the old files to the next start-up.
void finishCommit(StagingState& p, fs::path const& p_journal) {
  fs::path const l_staging = Transaction::StagingPath(p.a_folder);
  try {
    takeFileStep(p_journal);
    if (::unlink(p_journal.c_str()) != 0) failFileStep(p_journal, errno);
    takeFileStep(l_staging);
    boost::system::error_code l_error;
    fs::remove_all(l_staging, l_error);
  } catch (FileFailure const&) {
  }
  p.a_stagingMade = false;
}

std::vector<std::string> journalFields(std::string const& p_line) {
  std::vector<std::string> l_fields;
  std::size_t l_begin = 0;
  for (;;) {
    std::size_t const l_end = p_line.find('\t', l_begin);
    l_fields.push_back(p_line.substr(l_begin, l_end - l_begin));
    if (l_end == std::string::npos) return l_fields;
    l_begin = l_end + 1;
  }
}

}  // namespace

std::wstring FileFailure::text() const {
  return L"'" + a_path.wstring() + L"': " + widen(a_reason);
}

Transaction::Transaction() : a_outermost(stagingState().a_depth == 0) { ++stagingState().a_depth; }

Transaction::~Transaction() {
  StagingState& l_state = stagingState();
  --l_state.a_depth;
  if (a_outermost) abandonStaging(l_state);
}

void Transaction::Abandon() { abandonStaging(stagingState()); }

bool Transaction::IsOpen() { return stagingState().a_depth > 0; }

void Transaction::Stage(fs::path const& p_target,
                        std::function<void(fs::path const&)> const& p_write) {
  StagingState& l_state = stagingState();
  TW_ASSERT(IsOpen());
  if (l_state.a_folder.empty()) {
    fs::path const& l_components = componentsFolder();
    l_state.a_folder = l_components.empty() ? p_target.parent_path() : l_components;
  }
  fs::path const l_staging = StagingPath(l_state.a_folder);
  // The first folder of the target's path that is there must be a folder: a file in the way
  // fails now, before anything is staged.
  for (fs::path l_folder = p_target.parent_path(); !l_folder.empty();
       l_folder = l_folder.parent_path()) {
    struct stat l_status;
    if (::lstat(l_folder.c_str(), &l_status) != 0) continue;
    if (!S_ISDIR(l_status.st_mode)) failFileStep(p_target.parent_path(), ENOTDIR);
    break;
  }
  makeStaging(l_state);
  // In a folder of its own under the target's name: a shape file read from there (inserted as a
  // block) is named as the one in place will be.
  std::string const l_serial = std::to_string(++l_state.a_serial);
  fs::path const l_folder = l_staging / l_serial;
  fs::path const l_staged = l_folder / p_target.filename();
  takeFileStep(p_target);
  try {
    if (::mkdir(l_folder.c_str(), 0755) != 0) failFileStep(p_target, errno);
    p_write(l_staged);
    syncStagedPath(l_staged, false);
  } catch (...) {
    boost::system::error_code l_ignored;
    fs::remove_all(l_folder, l_ignored);
    throw;
  }
  for (StagedFile& l_entry : l_state.a_entries)
    if (l_entry.a_target == p_target) {
      if (!l_entry.a_staged.empty()) {
        boost::system::error_code l_ignored;
        fs::remove_all(l_entry.a_staged.parent_path(), l_ignored);
      }
      l_entry.a_staged = l_staged;
      return;
    }
  l_state.a_entries.push_back(StagedFile{p_target, l_staged, l_staging / (l_serial + ".old")});
}

fs::path Transaction::Current(fs::path const& p_target) {
  for (StagedFile const& l_entry : stagingState().a_entries)
    if (l_entry.a_target == p_target && !l_entry.a_staged.empty()) return l_entry.a_staged;
  return p_target;
}

void Transaction::StageXml(std::wstring const& p_root, boost::property_tree::wptree const& p_tree,
                           fs::path const& p_target) {
  Stage(p_target, [&](fs::path const& p_staged) {
    try {
      xml::writeFile(p_root, p_tree, p_staged);
    } catch (boost::property_tree::xml_parser_error const& l_error) {
      // "write error: REASON" names the staged file: the target is named instead.
      std::string l_reason = l_error.message();
      std::size_t const l_colon = l_reason.find(": ");
      if (l_colon != std::string::npos) l_reason = l_reason.substr(l_colon + 2);
      throw FileFailure{p_target, l_reason};
    } catch (fs::filesystem_error const& l_error) {
      throw FileFailure{p_target, l_error.code().message()};
    }
  });
}

void Transaction::Unstage(fs::path const& p_target) {
  std::vector<StagedFile>& l_entries = stagingState().a_entries;
  for (auto l_it = l_entries.begin(); l_it != l_entries.end(); ++l_it)
    if (l_it->a_target == p_target) {
      if (!l_it->a_staged.empty()) {
        boost::system::error_code l_ignored;
        fs::remove_all(l_it->a_staged.parent_path(), l_ignored);
      }
      l_entries.erase(l_it);
      return;
    }
}

void Transaction::Remove(fs::path const& p_target) {
  StagingState& l_state = stagingState();
  TW_ASSERT(IsOpen());
  struct stat l_status;
  bool const l_present = ::lstat(p_target.c_str(), &l_status) == 0;
  if (l_present && S_ISDIR(l_status.st_mode))
    throw fs::filesystem_error("remove", p_target,
                               boost::system::error_code(EISDIR, boost::system::system_category()));
  Unstage(p_target);
  if (!l_present) return;
  if (l_state.a_folder.empty()) {
    fs::path const& l_components = componentsFolder();
    l_state.a_folder = l_components.empty() ? p_target.parent_path() : l_components;
  }
  std::string const l_serial = std::to_string(++l_state.a_serial);
  l_state.a_entries.push_back(
      StagedFile{p_target, fs::path(), StagingPath(l_state.a_folder) / (l_serial + ".old")});
}

void Transaction::Change(std::function<void()> const& p_undo, std::function<void()> const& p_then,
                         bool p_last) {
  StagingState& l_state = stagingState();
  TW_ASSERT(IsOpen());
  if (p_undo) l_state.a_undo.push_back(p_undo);
  if (p_then) (p_last ? l_state.a_last : l_state.a_then).push_back(p_then);
}

void Transaction::commit() {
  if (!a_outermost) return;
  StagingState& l_state = stagingState();
  if (!l_state.a_entries.empty()) {
    // Removals after every new file.
    std::stable_partition(l_state.a_entries.begin(), l_state.a_entries.end(),
                          [](StagedFile const& p) { return !p.a_staged.empty(); });
    fs::path const l_journal = JournalPath(l_state.a_folder);
    bool const l_staging = l_state.a_stagingMade;
    try {
      // Only removals: the old files still go aside first.
      if (!l_staging) makeStaging(l_state);
      writeJournal(l_journal, journalText(l_state.a_entries));
      applyStaged(l_state, l_journal);
    } catch (FileFailure const&) {
      abandonStaging(l_state);
      throw;
    }
    finishCommit(l_state, l_journal);
  } else if (l_state.a_stagingMade) {
    clearStaging(l_state);
  }
  std::vector<std::function<void()>> l_then;
  l_then.swap(l_state.a_then);
  std::vector<std::function<void()>> l_last;
  l_last.swap(l_state.a_last);
  resetStaging(l_state);
  for (auto const& l_action : l_then) l_action();
  for (auto const& l_action : l_last) l_action();
}

fs::path Transaction::JournalPath(fs::path const& p_folder) { return p_folder / "catalog.journal"; }

fs::path Transaction::StagingPath(fs::path const& p_folder) { return p_folder / "catalog.staging"; }

void Transaction::Recover(fs::path const& p_folder) {
  if (p_folder.empty()) return;
  fs::path const l_journal = JournalPath(p_folder);
  fs::path const l_staging = StagingPath(p_folder);
  if (!pathPresent(l_journal) && !pathPresent(l_staging)) return;
  std::vector<std::vector<std::string>> l_lines;
  bool l_complete = false;
  if (pathPresent(l_journal)) {
    std::string l_text;
    try {
      l_text = xml::detail::readBytes(l_journal);
    } catch (...) {
    }
    std::istringstream l_in(l_text);
    std::string l_line;
    bool l_first = true;
    while (std::getline(l_in, l_line)) {
      if (l_first) {
        l_first = false;
        if (l_line != g_journalHeader) break;
        continue;
      }
      if (l_line == "end") {
        l_complete = !l_in.eof() || l_text.back() == '\n';
        break;
      }
      l_lines.push_back(journalFields(l_line));
    }
  }
  if (l_complete) {
    for (std::vector<std::string> const& l_fields : l_lines) {
      boost::system::error_code l_error;
      if (l_fields.size() == 4 && l_fields[0] == "file") {
        fs::path const l_staged = l_fields[1], l_target = l_fields[2], l_aside = l_fields[3];
        if (!pathPresent(l_staged)) continue;
        if (pathPresent(l_target) && !pathPresent(l_aside))
          ::rename(l_target.c_str(), l_aside.c_str());
        fs::create_directories(l_target.parent_path(), l_error);
        ::rename(l_staged.c_str(), l_target.c_str());
      } else if (l_fields.size() == 3 && l_fields[0] == "remove") {
        fs::path const l_target = l_fields[1], l_aside = l_fields[2];
        if (pathPresent(l_target) && !pathPresent(l_aside))
          ::rename(l_target.c_str(), l_aside.c_str());
      }
    }
  }
  ::unlink(l_journal.c_str());
  boost::system::error_code l_ignored;
  fs::remove_all(l_staging, l_ignored);
}

}  // namespace io
}  // namespace component
}  // namespace tw
