#include "platform/replacefile.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return errno;
    int error = WriteAll(fd, content, 0);
    if (error == 0 && kept.Owner && fchown(fd, kept.Owner->first, kept.Owner->second) != 0) error = errno;
    if (error == 0 && (fchmod(fd, kept.Mode) != 0 || fsync(fd) != 0)) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) unlink(temporary.c_str());
    return error;
}

// The file keeps its inode, so its mode, owner and links stay whatever they
// are. Only a failing disk during the write itself can leave it half done.
int RewriteInPlace(const std::string& path, std::string_view content, mode_t newMode)
{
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
    : Path(path), Temporary(path + ".tmp-XXXXXX"), Mode(mode)
{
    Fd = mkstemp(Temporary.data());
    if (Fd < 0) Failure = errno;
    Buffer.reserve(BufferSize);
}

TFileReplacement::~TFileReplacement()
{
    if (Fd >= 0) {
        ::close(Fd);
        unlink(Temporary.c_str());
    }
}

int TFileReplacement::Flush()
{
    if (Failure == 0 && !Buffer.empty()) {
        Failure = WriteAll(Fd, Buffer, Written);
        Written += static_cast<off_t>(Buffer.size());
    }
    Buffer.clear();
    return Failure;
}

int TFileReplacement::Write(std::string_view bytes)
{
    if (Failure != 0) return Failure;
    if (Buffer.size() + bytes.size() > BufferSize && Flush() != 0) return Failure;
    if (bytes.size() >= BufferSize) {
        Failure = WriteAll(Fd, bytes, Written);
        Written += static_cast<off_t>(bytes.size());
        return Failure;
    }
    Buffer.append(bytes);
    return 0;
}

int TFileReplacement::Commit()
{
    if (Flush() == 0 && (fchmod(Fd, Mode) != 0 || fsync(Fd) != 0)) Failure = errno;
    if (Fd >= 0 && ::close(Fd) != 0 && Failure == 0) Failure = errno;
    Fd = -1;
    if (Failure == 0 && std::rename(Temporary.c_str(), Path.c_str()) != 0) Failure = errno;
    if (Failure != 0) unlink(Temporary.c_str());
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
