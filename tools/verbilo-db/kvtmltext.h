#pragma once

#include <string>
#include <string_view>

// The text a KVTML file shows for a text of a table. XML cannot carry most
// control characters, and readers drop the blanks at the ends of a text:
// those are shown by their Unicode pictures (U+2409 for a tab, U+241B for
// ESC, U+2420 for a blank at an end), U+FFFE and U+FFFF as U+FFFD, the rest
// as it is. Where the shown text is not the table's, verbilo-db export
// writes the table's text beside it, exactly, and verbilo-db import takes
// that as long as the shown text is still the one it stands for.
std::string KvtmlShownText(std::string_view text);
// The same into `shown`, taking the room it has.
void KvtmlShownText(std::string_view text, std::string& shown);
