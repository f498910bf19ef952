#pragma once

#include "options/character.h"

// The settings file of this run; only its name is held, the file itself is
// opened by every read and write.
struct TIniFile {
    character FileName;

    TIniFile() = default;
    explicit TIniFile(const std::string& fileName) : FileName(fileName.c_str()) {}
};
