#pragma once

#include <QFont>

// The program's normal font, which every option dialog and its controls use.
const QFont& DialogFont();
