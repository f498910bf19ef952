#pragma once

#include "options/memberbase.h"

// Mixed into a list control: the chain of controls that show fields of its
// current element.
class TComboOptionBase {
public:
    TMemberBase* Members = nullptr;

    void StoreMembers()
    {
        for (TMemberBase* m = Members; m; m = m->Next) m->Store();
    }
    void ShowMembers()
    {
        for (TMemberBase* m = Members; m; m = m->Next) m->Show();
    }
};
