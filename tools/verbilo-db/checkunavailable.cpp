#include "tools/verbilo-db/checkcommand.h"

// Built only while the table code is missing from the tree.
int RunCheck(const TCheckRequest&, std::ostream&, std::ostream& err)
{
    err << "verbilo-db check: not available in this build\n";
    return 1;
}
