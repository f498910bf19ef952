#pragma once

#include <cstdint>
#include <string>

// One holder per name on this machine at a time: an advisory lock (flock)
// on a file in the user's runtime folder. The system lets it go with the
// process however that ends, so a drill killed without warning leaves
// nothing that would keep the next start from drilling.
class TInstanceLock {
public:
    TInstanceLock() = default;
    ~TInstanceLock() { Release(); }
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // Takes the lock `name` (a plain file name) in `folder`, letting go of
    // the one held before; false, keeping the old one, when another process
    // holds it. A folder where no lock file can be made gives true: the
    // drill goes on without the guard rather than not at all.
    bool Take(const std::string& folder, const std::string& name);
    void Release();
    bool Held() const { return File != -1; }
    const std::string& Name() const { return LockName; }

private:
    int File = -1;
    std::string LockName;
};

// The folder for the locks and the program's local sockets: the user's
// runtime folder ($XDG_RUNTIME_DIR), else a folder of the user's own under
// the system's temporary folder. Made when missing.
std::string InstanceFolder();

// The name that stands for the table open on descriptor `file`: its device
// and inode, so that every path to one file (a link, a second mount) names
// the same drill. Empty when the descriptor cannot be examined.
std::string TableInstanceName(int file);
