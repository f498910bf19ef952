#include "platform/instancelock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool TInstanceLock::Take(const std::string& folder, const std::string& name)
{
    if (Held() && name == LockName) return true;
    const std::string path = folder + "/" + name + ".lock";
    // Closed on exec: a process the program starts must not hold the drill.
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file == -1) {
        Release();
        LockName = name;
        return true;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(file);
        if (busy) return false;
        Release();
        LockName = name;
        return true;
    }
    Release();
    File = file;
    LockName = name;
    return true;
}

void TInstanceLock::Release()
{
    // The lock file stays: removing it would let a second process lock a
    // new file of the same name while a third still holds the old one.
    if (File != -1) ::close(File);
    File = -1;
    LockName.clear();
}

std::string InstanceFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (runtime && *runtime == '/' && ::stat(runtime, &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::geteuid())
        return runtime;
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = (temporary && *temporary == '/' ? std::string(temporary) : std::string("/tmp")) +
                         "/verbilo-" + std::to_string(::geteuid());
    ::mkdir(folder.c_str(), 0700);
    // Another user's folder of that name is no place for our locks.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return {};
    return folder;
}

std::string TableInstanceName(int file)
{
    struct stat status {};
    if (::fstat(file, &status) != 0) return {};
    char name[64];
    std::snprintf(name, sizeof name, "verbilo-%llx-%llx", static_cast<unsigned long long>(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    return name;
}
