#pragma once

#include <QIcon>
#include <QString>
#include <memory>

// The program's window icon, read from an image file (a resource). The
// first image a program reads makes Qt look through its image plugins and
// load one, over a millisecond that the drill window's menu bar needs as
// well before the first paint; that reading may run on a thread of its own
// while the window is built.
class TProgramIcon {
public:
    explicit TProgramIcon(const QString& fileName);
    ~TProgramIcon();
    TProgramIcon(const TProgramIcon&) = delete;
    TProgramIcon& operator=(const TProgramIcon&) = delete;

    // The icon, for the application. Drawn or sized before ReadAside, it is
    // read there and then; after it, it waits for the reading if need be.
    QIcon Icon() const;
    // Starts the reading on a thread of its own, unless it has started. Call
    // it where this thread loads no library of its own for a while (the two
    // would wait for each other), e.g. once the table is open.
    void ReadAside();

    struct TReading;

private:
    std::shared_ptr<TReading> Reading;
};
