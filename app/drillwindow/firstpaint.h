#pragma once

#include <functional>

class QWidget;

// Runs `work` once, as soon as the window has painted for the first time:
// what the learner needs no sooner waits until the question is on screen.
void AfterFirstPaint(QWidget* window, std::function<void()> work);
