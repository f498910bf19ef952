#pragma once

// The common part of every working copy a dialog edits. Each copy puts itself
// at the front of its dialog's chain when it is constructed, so that OK and
// Cancel can reach all of them without the dialog naming each one.
class TOptionBase {
public:
    explicit TOptionBase(TOptionBase*& chain) : Next(chain) { chain = this; }
    TOptionBase(const TOptionBase&) = delete;
    TOptionBase& operator=(const TOptionBase&) = delete;

    // Throws the edits away and takes the stored value again.
    virtual void Reset() = 0;

    int Accepted = 0;
    TOptionBase* Next;

protected:
    // Working copies are members of their dialog and destroyed as their own
    // type; nobody deletes one through this base.
    ~TOptionBase() = default;
};
