#pragma once

// A control that shows one field of a list control's current element. The
// list control stores every member before its current element changes and
// shows every member after a new one has become current.
class TMemberBase {
public:
    explicit TMemberBase(TMemberBase*& chain) : Next(chain) { chain = this; }
    TMemberBase(const TMemberBase&) = delete;
    TMemberBase& operator=(const TMemberBase&) = delete;

    virtual void Store() = 0;
    virtual void Show() = 0;

    TMemberBase* Next;

protected:
    ~TMemberBase() = default;
};
