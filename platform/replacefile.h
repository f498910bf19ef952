#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

// Replaces the file at `path` with `content` as a whole: the bytes go to a
// temporary file beside it, reach the disk, and are renamed into place, so
// that a failure or a crash never leaves half a file and never damages the
// file that was there. Returns 0, or the errno of the step that failed.
int ReplaceFile(const std::string& path, std::string_view content, mode_t mode);

// The same for a file written piece by piece, so that a large file never
// has to be held whole: the pieces go, buffered, to a temporary file beside
// `path` (locked while it is written, as ReplaceFile's is), which Commit()
// brings to the disk and renames into place. A replacement not committed is
// removed with the object, leaving the file that was there as it was. Every
// call returns 0 or the errno of the first step that failed; after a failure
// the further writes do nothing.
class TFileReplacement {
public:
    TFileReplacement(const std::string& path, mode_t mode);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    int Write(std::string_view bytes);
    int Commit();
    int Error() const { return Failure; }

private:
    int Flush();
    int WritePiece(std::string_view bytes);

    std::string Path, Temporary;
    mode_t Mode;
    int Fd = -1;
    int Failure = 0;
    off_t Written = 0;
    std::string Buffer;
};

// Saves `content` as the whole new text of a file the user keeps, such as
// the settings file. A symbolic link is followed to the file it names, so
// the link stays and the file behind it changes. That file is replaced as
// ReplaceFile does, keeping its mode and its owner (a new file gets
// `newMode`). Where no file can be made beside it (its folder is not
// writable) or its owner cannot be kept, it is rewritten in place instead,
// with room for the new text reserved first, so that a full disk fails the
// save before any byte changes. Returns 0 or an errno.
int SaveFile(const std::string& path, std::string_view content, mode_t newMode);

// The file that `path` names once every symbolic link on the way to it is
// followed; the path itself when it is no link. A link to a missing file
// gives that missing file.
std::string LinkTarget(const std::string& path);

// Removes the temporary files that a replacement of `path` left behind when
// its process was killed (named after the file, ".tmp-" and six
// characters): those that no writer holds, once they hold bytes or are a
// few seconds old (a writer locks its file a moment after making it).
// Every replacement does this first, and so does opening a table.
void RemoveStaleTemporaries(const std::string& path);
inline constexpr long StaleAfterSeconds = 10;
