#pragma once

#include <algorithm>
#include <vector>

#include "options/entrylist.h"
#include "options/optionbase.h"

// A working copy of a whole list of records (the age rules, the key
// settings). The dialog edits the vector; an accepted copy rewrites the
// stored list when it is destroyed.
template <class T>
class TOptionList : public std::vector<T>, public TOptionBase {
public:
    TOptionList(TOptionBase*& chain, TEntryList<T>& source)
        : std::vector<T>(*source.Values), TOptionBase(chain), Source(&source)
    {
    }

    ~TOptionList()
    {
        if (Accepted) Commit();
    }

    void Reset() override
    {
        std::vector<T>::operator=(*Source->Values);
        this->resize(Source->Count());
    }

    TEntryList<T>* Source;

private:
    // Existing keys are rewritten in place, new ones appended one by one and
    // surplus entries dropped from the end, the last one first, so every
    // remaining entry keeps its own key. Keys past the new count stay in the
    // file; the count key written last makes them unread.
    void Commit()
    {
        const unsigned working = static_cast<unsigned>(this->size());
        const unsigned n = Source->Count();
        const unsigned m = std::min(working, n);
        for (unsigned k = 0; k < m; ++k) {
            (*Source->Values)[k] = (*this)[k];
            Source->Entry(k).Write();
        }
        if (n < working) {
            for (unsigned k = m; k < working; ++k) Source->Append((*this)[k]);
        } else {
            for (unsigned k = n; k-- > m;) Source->RemoveAt(k);
        }
        Source->WriteCount();
    }
};
