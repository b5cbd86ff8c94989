// Runs a main flow in a window: the calling thread owns SDL (window, events, presenting), the
// main flow runs on a thread of its own on an SdlHost, and sound goes to the system's audio
// output when this machine has one.
#pragma once

// Returns the main flow's exit status once it has ended and the window is closed: its own status,
// 0 when the window was closed, 130 when the program was interrupted (Ctrl+C in the terminal),
// 1 when no window could be opened.
int runInWindow(const char* title, void (*mainFlow)());
