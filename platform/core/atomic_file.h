// Small files that are never lost: the one implementation of the forgiving read, the atomic
// write-through and the clean-up of what killed writers left behind, shared by every store of the
// game's own files (the settings file, and any other the game keeps).
//
// replaceFile writes the whole new content to a temporary file in the same directory
// (`<name>.tmp.<pid>.<16 hex digits>`: a fresh unpredictable name created exclusively, so a file or
// link planted there is never written through) and renames it over the file. A killed process
// therefore leaves the old file or the new one, never a mixture; at worst a stray temporary file,
// which removeStaleTemporaries takes away once its writer no longer runs. Against a power failure
// or a crash of the system the new file is safe once it is on disk: with Sync::Now replaceFile
// flushes the temporary file before the rename and the directory after it; with Sync::Later the
// caller does it with syncFile when it chooses (a file rewritten many times a second is flushed
// once a second), and until then a power failure may bring back the old file. POSIX only; any
// thread, one writer per file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halka::platform {

// At most maxBytes of `path`; empty when it is missing or not a readable regular file (a
// directory, a FIFO: opened without blocking, so nothing can hang the reader). `whole`, when
// given, is set to whether nothing at the path was left unread: false for a file larger than
// maxBytes or one that could not be opened or read (no permission, an input error).
std::string readFileHead(const std::filesystem::path& path, std::size_t maxBytes,
                         bool* whole = nullptr);

// Keeps the regular file at `path` beside it, under the first free name of `<path><suffix>`,
// `<path><suffix>.2` … `<path><suffix>.9`: a hard link, or a copy where links cannot be made,
// never over anything. Sets `kept` to the name used, or empties it when there is no regular file
// at `path` (nothing to keep). Returns why it could not, or nothing.
std::optional<std::string> keepBeside(const std::filesystem::path& path, std::string_view suffix,
                                      std::filesystem::path& kept);

enum class Sync { Now, Later };

// Replaces `path` with `content`, creating missing parent directories. Returns why it failed,
// worded for the warning log with `what` naming the file's role ("settings not saved to
// /x/settings: No space left on device"), or nothing on success.
std::optional<std::string> replaceFile(const std::filesystem::path& path, std::string_view content,
                                       std::string_view what, Sync sync = Sync::Now);

// Flushes the file at `path` and its directory to disk: what replaceFile(…, Sync::Later) wrote
// is then safe from a power failure. Returns why it failed, worded as replaceFile's failures, or
// nothing on success.
std::optional<std::string> syncFile(const std::filesystem::path& path, std::string_view what);

// Removes the temporary files that killed writers left next to `path`. A file whose writer still
// runs is left alone, since it may be about to rename it; the calling process writes nothing to
// `path` meanwhile, so its own pid marks a leftover of an earlier process.
void removeStaleTemporaries(const std::filesystem::path& path);

}  // namespace halka::platform
