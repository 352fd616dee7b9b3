#pragma once
// Writing an output file so that a failed run leaves nothing behind and never replaces an
// existing file with a partial one: the content goes to a fresh file in the target's folder
// (same file system, so the final rename is atomic) and replaces the target only when complete.
#include <functional>
#include <string>

namespace vrx::cli {

// Calls `write` with the name of a new, empty temporary file next to `target` (same extension,
// for writers that look at it, where the name leaves room for it); when `write` returns,
// flushes the file to disk and renames it over `target`. If `write` throws, or the flush or
// the rename fails, the temporary file is removed and the error propagates; `target` is
// untouched. An existing regular file keeps its permissions; any other target (a new name, a
// symbolic link, a device) is replaced by a file with the permissions of a newly created one
// (umask applied). Throws EFCreateError when no file can be made in that folder.
void WriteFileAtomically(const std::string& target,
                         const std::function<void(const std::string& tempPath)>& write);
// `text` as the whole of `target`, written as WriteFileAtomically writes (EWriteError naming the
// file when it cannot be written).
void WriteTextAtomically(const std::string& target, const std::string& text);

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file of a write in progress before the
// process ends as the signal says, so that an interrupted run leaves nothing behind either.
// For programs (it replaces those signals' handlers).
void RemoveTemporaryFileOnSignals();

}  // namespace vrx::cli
