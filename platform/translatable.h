#pragma once

// Marks a text that the window side shows to the learner and translates in
// `context`; the translation tools find it by this name. Here, below the
// window, it is the English text itself.
#define VERBILO_TRANSLATE_NOOP(context, text) text
