#pragma once

#include <string>
#include <unordered_map>

#include "database/dbhost.h"
#include "platform/codepage.h"

class TOptions;

// What the word table gets from the window system in the running program:
// the "Database Problem" box, the Shift state, text widths in the bold
// program font, the Options dialog and the wait cursor. It also decides the
// code page of the table being opened, since the widths are measured in the
// text as it will be shown.
class TVerbiloHost : public TDBHost {
public:
    explicit TVerbiloHost(TOptions& options);

    void ShowProblem(const std::string& text) override;
    bool ShiftDown() override;
    unsigned BoldTextWidth(const std::string& text) override;
    int RunOptionsDialog(TOptions& options) override;
    void BeginWait() override;
    void EndWait() override;

    // Chooses the code page for the table the settings name now.
    void ChooseCodePage();
    const TCodePage& CodePage() const { return Page; }

private:
    TOptions& Options;
    TCodePage Page;
    // Many translations repeat across a table (and every box's width is
    // measured again on each open), so each distinct text is measured once.
    std::unordered_map<std::string, unsigned> Widths;
    int WaitDepth = 0;
};
