#pragma once

#include "options/entry.h"
#include "options/optionbase.h"

// A working copy of one bound setting. The stored variable and the file are
// touched only when an accepted copy is destroyed, so a dialog closed with
// Cancel leaves both as they were.
template <class T>
class TOption : public TOptionBase {
public:
    TOption(TOptionBase*& chain, TEntry<T>& source)
        : TOptionBase(chain), Source(&source), Value(*source.Value)
    {
    }

    ~TOption()
    {
        if (Accepted) {
            *Source->Value = Value;
            Source->Write();
        }
    }

    void Reset() override { Value = *Source->Value; }

    TEntry<T>* Source;
    T Value;
};
