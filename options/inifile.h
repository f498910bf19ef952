#pragma once

#include <memory>
#include <string>

#include "options/character.h"
#include "platform/profile.h"

// The settings file of this run. Only its name is held; every read and
// write opens the file, except while an option set is being built, when
// its entries all read one reading of the file (TIniFileLoad).
struct TIniFile {
    character FileName;

    TIniFile() = default;
    explicit TIniFile(const std::string& fileName) : FileName(fileName.c_str()) {}

    // GetProfileString of this file, from the load in progress if any.
    std::string Read(const std::string& section, const std::string& key, const std::string& defaultText,
                     unsigned size) const
    {
        if (Loaded) return Loaded->GetString(section, key, defaultText, size);
        return GetProfileString(FileName.Text, section, key, defaultText, size);
    }

    // WriteProfileString of this file; a failure is counted, so that the
    // one who asked for a series of writes can tell the user once.
    // While a TIniFileSave lives, the value only joins its one save.
    bool Write(const std::string& section, const std::string& key, const std::string& value) const
    {
        const bool written = Saving ? Saving->Put(section, key, value)
                                    : WriteProfileString(FileName.Text, section, key, value);
        if (!written) ++FailedWrites;
        return written;
    }

    mutable unsigned FailedWrites = 0;
    mutable const TProfileText* Loaded = nullptr;
    mutable TProfileEdit* Saving = nullptr;
};

// Every write of the file while it lives is one save, made by Commit (or
// by the destructor): what one dialog's OK writes reaches the file all at
// once or not at all, however the program ends. Inside another such save
// it adds nothing of its own.
class TIniFileSave {
public:
    explicit TIniFileSave(const TIniFile& file) : File(&file)
    {
        if (File->Saving) return;
        Edit = std::make_unique<TProfileEdit>(file.FileName.Text);
        File->Saving = Edit.get();
    }
    ~TIniFileSave() { Commit(); }
    TIniFileSave(const TIniFileSave&) = delete;
    TIniFileSave& operator=(const TIniFileSave&) = delete;

    // True when saved (or nothing to save); a failure counts once.
    bool Commit()
    {
        if (!Edit) return true;
        File->Saving = nullptr;
        const bool saved = Edit->Save();
        Edit.reset();
        if (!saved) ++File->FailedWrites;
        return saved;
    }

private:
    const TIniFile* File;
    std::unique_ptr<TProfileEdit> Edit;
};

// For as long as it lives, or until Finish, every read of the file is
// answered from one reading of it made at construction.
class TIniFileLoad {
public:
    explicit TIniFileLoad(const TIniFile& file)
        : File(&file), Text(std::make_unique<TProfileText>(file.FileName.Text))
    {
        File->Loaded = Text.get();
    }
    ~TIniFileLoad() { Finish(); }
    TIniFileLoad(const TIniFileLoad&) = delete;
    TIniFileLoad& operator=(const TIniFileLoad&) = delete;

    void Finish()
    {
        if (Text && File->Loaded == Text.get()) File->Loaded = nullptr;
        Text.reset();
    }

private:
    const TIniFile* File;
    std::unique_ptr<TProfileText> Text;
};
