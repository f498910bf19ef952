#pragma once

#include <QString>

class QWidget;

// What a nearly right answer means to the learner, shown at once beside the
// box that holds it: the question stays open until the text is corrected or
// the answer refused. In the interface's language.
QString NearlyRightHint();

// Shows the hint as a tooltip just below the box's edit field; the next key
// or click takes it away. No box (no focus in a row) shows nothing.
void ShowNearlyRightHint(QWidget* box);
// The verdict has come: the hint no longer holds. The window's keys (Refuse,
// say) are taken before the tooltip could see them, so it is closed here.
void HideNearlyRightHint();
