#pragma once

// The two moments at which a dialog's option control meets its working copy:
// set-up, when the dialog is about to be shown, loads the control; clean-up,
// when the dialog closes, stores the control's state back (only into an
// accepted copy).
class TWindowHooks {
public:
    virtual void SetupWindow() = 0;
    virtual void CleanupWindow() = 0;

protected:
    ~TWindowHooks() = default;
};
