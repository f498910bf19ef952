#include "database/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

std::size_t ReadAt(int file, void* buffer, std::size_t n, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got =
            pread(file, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool WriteAt(int file, const void* buffer, std::size_t n, std::uint64_t offset)
{
    // Only bytes that are already there are ever rewritten: when another
    // program has cut the file short, writing would grow it again with a
    // hole in front of the answer.
    struct stat status;
    if (fstat(file, &status) != 0 || static_cast<std::uint64_t>(status.st_size) < offset + n) return false;
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = pwrite(file, static_cast<const char*>(buffer) + done, n - done,
                                   static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

namespace {

bool SetLock(int file, short type, std::uint64_t offset, std::uint64_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = static_cast<off_t>(length);
    return fcntl(file, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

TRangeLock::TRangeLock(int file, std::uint64_t offset, std::uint64_t length)
    : File(file), Offset(offset), Length(length)
{
    using namespace std::chrono_literals;
    // Another writer holds a record's lock for one read and one write.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (SetLock(File, F_WRLCK, Offset, Length)) {
            Held = true;
            return;
        }
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return;
        std::this_thread::sleep_for(2ms);
    }
}

TRangeLock::~TRangeLock()
{
    if (Held) SetLock(File, F_UNLCK, Offset, Length);
}
