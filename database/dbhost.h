#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/codepage.h"

class TOptions;
class TWidthBound;

// What the word table needs from the window system. The program supplies the
// real one; tests supply their own.
class TDBHost {
public:
    virtual ~TDBHost() = default;

    // A "Database Problem" message box with the stop icon and an OK button.
    virtual void ShowProblem(const std::string& text) = 0;
    // Whether Shift is held down right now.
    virtual bool ShiftDown() = 0;
    // Pixel width of a stored (single-byte) text drawn in the bold program
    // font. Only the widest of a scan counts: for a text proven no wider
    // than one returned before in the same scan, the host may return a
    // bound no greater than that one instead.
    virtual unsigned BoldTextWidth(std::string_view text) = 0;
    // A bound on those widths that the scan's reading threads may work out
    // while widths are asked for here, or none: a text it proves no wider
    // than a width returned before in the same scan is not asked for. Asked
    // for once the scan has begun; it lasts until EndWait.
    virtual const TWidthBound* WidthBound() { return nullptr; }
    // Runs the Options dialog modally with no parent; 1 for OK.
    virtual int RunOptionsDialog(TOptions& options) = 0;
    // The table's structure has been checked and its scan begins; its text
    // is in the code page decided for it. The widths asked for during the
    // scan are of texts in that code page.
    virtual void TableChecked(const TCodePageChoice& codePage) { (void)codePage; }
    // Whether the open goes on to scan the records (the due count, the
    // answer list and the widest translation). A host that walks the
    // records itself, as a command-line check does, says no: the open then
    // ends once the structure has passed, with nothing counted or collected.
    virtual bool WantsScan() { return true; }
    // Whether a table without records opens: the word editor fills one,
    // where the drill has nothing to ask.
    virtual bool AcceptsEmptyTable() { return false; }
    // Whether the answer list may wait until the window shows: the scan then
    // counts and measures, and CollectAnswerList of the table collects the
    // list in a pass of its own when it is first needed.
    virtual bool DefersAnswerList() { return false; }
    // The wait cursor during the scan.
    virtual void BeginWait() {}
    virtual void EndWait() {}
};

// Today's date and the random generator, replaceable so that tests are
// deterministic.
struct TDBClock {
    // The learner's calendar date now, in the local time zone.
    std::function<std::chrono::year_month_day()> Today = [] { return LocalToday(); };
    // The time in whole seconds that seeds the generator before each draw.
    std::function<std::int64_t()> Seconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
};
