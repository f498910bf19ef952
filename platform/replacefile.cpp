#include "platform/replacefile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/endsignals.h"

namespace {

// Between the name of the file replaced and six random characters.
constexpr const char* TemporaryMark = ".tmp-";

// What a piece-by-piece replacement gathers before it writes.
constexpr std::size_t BufferSize = 256 * 1024;

// Writes all of `content` at `offset` on, retrying short writes.
int WriteAll(int fd, std::string_view content, off_t offset)
{
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::pwrite(fd, content.data() + written, content.size() - written,
                                   offset + static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// What a replacement keeps of the file it replaces.
struct TKept {
    mode_t Mode;
    std::optional<std::pair<uid_t, gid_t>> Owner;
};

int ReplaceKeeping(const std::string& path, std::string_view content, const TKept& kept)
{
    RemoveStaleTemporaries(path);
    // An ending signal waits until the new file is in place or gone.
    const TEndSignalShield shield;
    std::string temporary = path + TemporaryMark + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    // Held until the file has its place: the lock tells a later run that
    // the file is still on its way, and goes with the process however it
    // ends.
    (void)flock(fd, LOCK_EX);
    int error = WriteAll(fd, content, 0);
    if (error == 0 && kept.Owner && fchown(fd, kept.Owner->first, kept.Owner->second) != 0) error = errno;
    if (error == 0 && (fchmod(fd, kept.Mode) != 0 || fsync(fd) != 0)) error = errno;
    const bool placed = error == 0 && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (error == 0 && !placed) error = errno;
    if (!placed) unlink(temporary.c_str());
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// The file keeps its inode, so its mode, owner and links stay whatever they
// are. Only a failing disk during the write itself can leave it half done.
int RewriteInPlace(const std::string& path, std::string_view content, mode_t newMode)
{
    const TEndSignalShield shield;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, newMode);
    if (fd < 0) return errno;
    struct stat before {};
    int error = fstat(fd, &before) != 0 ? errno : 0;
    if (error == 0 && !content.empty()) {
        // Every block the new text needs, before the first byte changes.
        error = posix_fallocate(fd, 0, static_cast<off_t>(content.size()));
        if (error == EOPNOTSUPP || error == EINVAL) error = 0;
        if (error != 0) (void)ftruncate(fd, before.st_size);
    }
    if (error == 0) error = WriteAll(fd, content, 0);
    if (error == 0 && ftruncate(fd, static_cast<off_t>(content.size())) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

}  // namespace

int ReplaceFile(const std::string& path, std::string_view content, mode_t mode)
{
    return ReplaceKeeping(path, content, TKept{mode, std::nullopt});
}

TFileReplacement::TFileReplacement(const std::string& path, mode_t mode)
    : Path(path), Temporary(path + TemporaryMark + "XXXXXX"), Mode(mode)
{
    RemoveStaleTemporaries(path);
    Fd = mkostemp(Temporary.data(), O_CLOEXEC);
    if (Fd < 0) {
        Failure = errno;
        return;
    }
    // Held until the file has its place, as ReplaceFile holds it: a
    // replacement cut short by a kill is known as stale by the next one.
    (void)flock(Fd, LOCK_EX);
    Buffer.reserve(BufferSize);
}

TFileReplacement::~TFileReplacement()
{
    if (Fd >= 0) {
        unlink(Temporary.c_str());
        ::close(Fd);
    }
}

int TFileReplacement::Flush()
{
    if (Failure == 0 && !Buffer.empty()) Failure = WritePiece(Buffer);
    Buffer.clear();
    return Failure;
}

int TFileReplacement::WritePiece(std::string_view bytes)
{
    const int failure = WriteAll(Fd, bytes, Written);
#ifdef __linux__
    // The piece starts on its way to the disk now, so that the fsync of
    // Commit waits for little more than the last one; a hint only.
    if (failure == 0)
        (void)sync_file_range(Fd, Written, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
#endif
    Written += static_cast<off_t>(bytes.size());
    return failure;
}

int TFileReplacement::Write(std::string_view bytes)
{
    if (Failure != 0) return Failure;
    if (Buffer.size() + bytes.size() > BufferSize && Flush() != 0) return Failure;
    if (bytes.size() >= BufferSize) {
        Failure = WritePiece(bytes);
        return Failure;
    }
    Buffer.append(bytes);
    return 0;
}

int TFileReplacement::Commit()
{
    if (Fd < 0) return Failure;
    // An ending signal waits until the new file is in place or gone.
    const TEndSignalShield shield;
    if (Flush() == 0 && (fchmod(Fd, Mode) != 0 || fsync(Fd) != 0)) Failure = errno;
    const bool placed = Failure == 0 && std::rename(Temporary.c_str(), Path.c_str()) == 0;
    if (Failure == 0 && !placed) Failure = errno;
    if (!placed) unlink(Temporary.c_str());
    if (::close(Fd) != 0 && Failure == 0) Failure = errno;
    Fd = -1;
    return Failure;
}

std::string LinkTarget(const std::string& path)
{
    std::string current = path;
    // As many links as the system itself follows; a loop ends there.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) return current;
        const std::string target(buffer.data(), static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : FolderOf(current) + target;
    }
    return current;
}

int SaveFile(const std::string& path, std::string_view content, mode_t newMode)
{
    const std::string target = LinkTarget(path);
    struct stat st {};
    TKept kept{newMode, std::nullopt};
    if (::stat(target.c_str(), &st) == 0) {
        kept.Mode = st.st_mode & 07777;
        if (st.st_uid != geteuid() || st.st_gid != getegid()) kept.Owner = {st.st_uid, st.st_gid};
    }
    // Whatever kept the replacement from its end left the file as it was.
    if (ReplaceKeeping(target, content, kept) == 0) return 0;
    return RewriteInPlace(target, content, newMode);
}

void RemoveStaleTemporaries(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + TemporaryMark;
    DIR* entries = opendir(folder.c_str());
    if (!entries) return;
    const int folderFile = dirfd(entries);
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const int fd = openat(folderFile, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A writer at work holds its file's lock from the moment it has made
        // it, still empty, until it is renamed into place.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            (st.st_size > 0 || now - st.st_mtime > StaleAfterSeconds) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(folderFile, name.c_str(), 0);
        ::close(fd);
    }
    closedir(entries);
}
