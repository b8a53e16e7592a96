#pragma once

#include <functional>

class QWidget;

/// The program's entry sequence: loads the arithmetic environment and the user's regional
/// settings, creates the one application object, creates the main window through
/// createMainWindow, shows it and runs the event loop until it is closed. Returns the exit code:
/// 0 after the window was closed, 1 after a failure while the window was being created, which
/// the start-up failure box has then shown. The command line is left to Qt's own options.
int runEntrySequence(int &argc, char **argv, const std::function<QWidget *()> &createMainWindow);
