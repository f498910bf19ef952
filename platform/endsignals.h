#pragma once

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP) end it
// at any moment, never in the middle of a write of a file the learner keeps.
//
// They are never blocked, so that the processes the program starts (the
// session bus Qt may launch) begin with the ordinary signal mask. Until a
// message loop takes them over, an ending signal ends the process at once
// with `exitCode`, or, inside a TEndSignalShield, as soon as the shielded
// write is complete. Once taken over, each one is handed to the loop as a
// byte on a pipe, and the loop ends the program its own way.
void InstallEndSignals(int exitCode);

// From now on ending signals go to the returned descriptor (readable, non-
// blocking, closed on exec), one byte each; -1 when no pipe could be made,
// and then they go on ending the process at once.
int TakeOverEndSignals();

// Back to ending the process at once, with `exitCode`.
void ReleaseEndSignals(int exitCode);

// While one lives, an ending signal waits: a write that must not be cut in
// two (a settings file replaced, a temporary file renamed into place) runs
// inside one. Where the signal would have ended the process, it does so
// when the outermost shield goes.
class TEndSignalShield {
public:
    TEndSignalShield();
    ~TEndSignalShield();
    TEndSignalShield(const TEndSignalShield&) = delete;
    TEndSignalShield& operator=(const TEndSignalShield&) = delete;
};
