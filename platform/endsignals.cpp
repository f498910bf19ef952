#include "platform/endsignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Ending[] = {SIGTERM, SIGINT, SIGHUP};

// Read by the handler, which may run on any thread: lock-free atomics only.
std::atomic<int> ExitCode{1};
std::atomic<int> PipeWrite{-1};
std::atomic<int> ShieldDepth{0};
std::atomic<bool> Pending{false};

void OnEndSignal(int signal)
{
    const int saved = errno;
    const int pipe = PipeWrite.load();
    if (pipe != -1) {
        const char byte = static_cast<char>(signal);
        // A full pipe already holds a request to end.
        (void)!::write(pipe, &byte, 1);
    } else if (ShieldDepth.load() > 0) {
        Pending.store(true);
        // The shield may have gone between the two looks.
        if (ShieldDepth.load() == 0) ::_exit(ExitCode.load());
    } else {
        ::_exit(ExitCode.load());
    }
    errno = saved;
}

}  // namespace

void InstallEndSignals(int exitCode)
{
    ExitCode.store(exitCode);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t unblock;
    sigemptyset(&unblock);
    for (const int signal : Ending) {
        sigaction(signal, &action, nullptr);
        sigaddset(&unblock, signal);
    }
    // A parent that blocked them would pass that on to every child of ours.
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

int TakeOverEndSignals()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    const int old = PipeWrite.exchange(ends[1]);
    if (old != -1) ::close(old);
    // A signal that came while a shield was up is the loop's now.
    if (Pending.exchange(false)) {
        const char byte = SIGTERM;
        (void)!::write(ends[1], &byte, 1);
    }
    return ends[0];
}

void ReleaseEndSignals(int exitCode)
{
    ExitCode.store(exitCode);
    // The write end stays open: a handler may be writing to it right now,
    // and a few bytes of pipe are all it costs.
    PipeWrite.store(-1);
}

TEndSignalShield::TEndSignalShield() { ShieldDepth.fetch_add(1); }

TEndSignalShield::~TEndSignalShield()
{
    if (ShieldDepth.fetch_sub(1) == 1 && PipeWrite.load() == -1 && Pending.load()) ::_exit(ExitCode.load());
}
