#pragma once

#include <functional>

class QWidget;

/// The program's entry sequence: answers --help and --version (see answerCommandLine) without
/// going further; otherwise loads the arithmetic environment and the user's regional
/// settings, creates the one application object, creates the main window through
/// createMainWindow, shows it and runs the event loop until it is closed. Returns the exit code:
/// 0 after the window was closed, 1 after a failure while the window was being created, which
/// the start-up failure box has then shown, or when no window system could be reached. Every other
/// argument is left to Qt's own options.
int runEntrySequence(int &argc, char **argv, const std::function<QWidget *()> &createMainWindow);
