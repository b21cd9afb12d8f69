#pragma once
// Where the keyboard focus is, shown in the program's windows: a frame in the highlight colour of
// the platform's palette around the focused control, whatever kind of control it is. Qt's styles
// mark the focus of several controls faintly or not at all (tool buttons, sliders, tab bars,
// read-only boxes), so that a person using the keyboard cannot tell where a key will go.

class QWidget;

namespace skyvane::platform {

// Marks a top-level window as one of the program's own: its controls get the focus frame. (The
// desktop's dialogs keep their own look.)
void MarkFocusFramed(QWidget* window);

// Starts following the focus, once for the application.
void FollowFocus();

} // namespace skyvane::platform
