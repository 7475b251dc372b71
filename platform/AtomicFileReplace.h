// Puts new content in place of a file so that the file is at every moment
// either wholly the old one or wholly the new one, also across a crash.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace AtomicFileReplace {

struct Options {
    mode_t mode = 0666;                  // of a new file, before the umask
    std::string siblingSuffix = ".~new"; // ends the name of the file written beside the target
};

enum class Result { Done, WriteFailed, RenameFailed };

// Creates a new file beside target, lets write fill it, forces it to the
// disk, renames it over target and syncs the folder. On any failure the
// new file is removed, target is left as it was and errno tells why.
Result ReplaceWith(const std::string& target, const std::function<bool(FILE*)>& write,
                   const Options& options = Options());

// ReplaceWith for bytes at hand; true when target holds them.
bool WriteFile(const std::string& target, const void* bytes, size_t count,
               const Options& options = Options());

// Moves a file already written in target's folder over target, forcing
// it to the disk first. On failure staged is removed and target kept.
bool MoveOver(const std::string& staged, const std::string& target);

// ReplaceWith for a file already complete elsewhere on target's file
// system: it is renamed beside target (not copied), given options.mode less
// the umask, forced to the disk and renamed over target; outcome tells how
// that went (on failure finished is gone and target kept). False, with
// finished where it was and nothing changed, when it cannot be moved beside
// target (another file system, no right to either folder): the caller may
// copy it then.
bool MoveIn(const std::string& finished, const std::string& target, Result& outcome,
            const Options& options = Options());

// The complete files that replacements of target, killed before their last
// rename, left beside it (target + "." + pid + "." + N + suffix, of a process
// that is gone), oldest first. Files of a running program are not named.
std::vector<std::string> Leftovers(const std::string& target, const std::string& suffix);
// The temporary files that the writers of such files, killed while they
// built them, left beside them: a leftover's name followed by "." and six
// letters or digits, as a writer names the file it builds in (mkstemp's
// pattern). Of programs that are gone only, oldest first.
std::vector<std::string> BuildingLeftovers(const std::string& target, const std::string& suffix);

// Files below folder need survive a crash of the program only, not a loss
// of power: their replacements stay atomic but are not forced to the disk.
// For a batch run whose working copies are remade from its source. One
// folder per process; an empty path forces every file again.
void SetScratchFolder(const std::string& folder);

// What path leads to when it is a link, so that replacing it writes
// through the link as opening it would; otherwise path itself.
std::string FollowLink(const std::string& path);

} // namespace AtomicFileReplace
