#pragma once

#include <string>

class TVerbiloOptions;
class TOptions;
struct TIniFile;

// The first start of the program (no settings file yet) offers a table and a
// schedule that drill at once: a copy of the bundled sample table in the
// learner's data folder and the help's example schedule. The learner may
// change anything; nothing is copied or written unless OK is pressed.
struct TFirstStart {
    // Where the sample is offered: $XDG_DATA_HOME/verbilo/sample.dbf.
    static std::string SampleCopyPath();
    // The bundled sample beside the installed program or in the system's
    // data folders; empty when there is none.
    static std::string BundledSample();

    // Fills the dialog's working copies with the offer.
    void Offer(TVerbiloOptions& dialog);
    // Whether there is a sample to offer: the installed program's first start.
    static bool HasSample();
    // Asks whether the learner starts with the sample or with a new table
    // of their own; for a new table, makes it and opens the word editor on
    // it (read with `settings`) until the learner closes it. `Table` is the
    // new table's path, empty for the sample; a question closed without an
    // answer, or a new table given up, ends the first start as Cancel does.
    struct TChoice {
        bool Cancelled = false;
        std::string Table;
    };
    TChoice OfferNewTable(const TIniFile& settings);
    // The offer of the Options dialog then names the new table.
    void OfferTable(TVerbiloOptions& dialog, const std::string& table);
    // After OK: copies the sample when the offered name was kept and no file
    // of that name exists.
    void Accepted(const TOptions& options) const;

    std::string OfferedText;
};
