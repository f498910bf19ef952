#pragma once

#include <string>

class TVerbiloOptions;
class TOptions;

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
    // After OK: copies the sample when the offered name was kept and no file
    // of that name exists.
    void Accepted(const TOptions& options) const;

    std::string OfferedText;
};
