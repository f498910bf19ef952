#pragma once

class QWidget;

// Opens the help pages at their contents.
void ShowHelp(QWidget* parent);
