#pragma once

#include "matching/compare.h"

class QFont;
class TAnswerList;
class TCodePage;
struct TKeys;

// What an answer box needs from the window it sits in: the entry's key
// settings, the table's code page and letters, the answers its searches look
// through, and the two program fonts. The drill window implements it; a box
// judges nothing and reaches no further.
class TAnswerBoxHost {
public:
    virtual ~TAnswerBoxHost() = default;

    // The key settings of the entry asked now: which searches work.
    virtual const TKeys& EntryKeys() const = 0;
    // Converts between the table's bytes and the widget's text.
    virtual const TCodePage& CodePage() const = 0;
    // How the table's texts read for the searches: the letters of its code
    // page (they never end a word), UTF-8 or not, ё as е or not.
    virtual const TTextForm& TextForm() const = 0;
    // The translations of every due entry, collected on first use.
    virtual const TAnswerList& Answers() = 0;
    // The answer list may still hold duplicates (their idle removal has not
    // finished), so a search leaves out repeats itself.
    virtual bool AnswersMayRepeat() const = 0;
    // A locked window drops the edit-change notification of its boxes.
    virtual bool IsLocked() const = 0;
    virtual const QFont& BoxFont(bool bold) const = 0;
};
