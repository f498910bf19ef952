#pragma once

class QWidget;
class TOptions;

// Runs the Options dialog modally over the option set: 1 for OK, 2 for
// Cancel.
int RunOptions(QWidget* parent, TOptions& options);
