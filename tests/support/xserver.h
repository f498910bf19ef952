#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

namespace testsupport {

// A private X server (Xvfb on a free display) for the built program in a
// desktop test, with openbox on it when the test asks; both stop with it.
class TXServer {
public:
    TXServer() = default;
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;
    ~TXServer();

    // False when Xvfb does not start.
    bool Start();
    // False when openbox does not start or does not come to manage the
    // screen.
    bool StartWindowManager();

    // ":N", the server's display.
    const std::string& Display() const { return DisplayName; }
    // The system environment with DISPLAY naming this server, in an
    // English locale.
    QProcessEnvironment Environment() const;
    // Runs a tool (xdotool, setxkbmap, import...) on this server and
    // returns what it printed.
    QString Run(const QString& program, const QStringList& arguments) const;

private:
    QProcess Server;
    QProcess Manager;
    std::string DisplayName;
};

}  // namespace testsupport
