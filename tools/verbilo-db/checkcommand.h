#pragma once

#include <ostream>
#include <string>

struct TCheckRequest {
    std::string TablePath;
    std::string SettingsPath;  // the settings file whose age rules and maximum count apply
};

// Opens the table by the program's own rules. Prints the program's message
// and returns 1 when the program would refuse the table; otherwise prints
// what the table holds and returns 0. Writes nothing anywhere.
int RunCheck(const TCheckRequest& request, std::ostream& out, std::ostream& err);
