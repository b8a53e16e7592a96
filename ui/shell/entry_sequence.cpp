#include "entry_sequence.h"

#include "application.h"
#include "application_icon.h"
#include "command_line.h"
#include "fpu_control.h"
#include "locale_settings.h"
#include "startup_failure_box.h"
#include "window_system_start.h"

#include <QWidget>

#include <memory>

int runEntrySequence(int &argc, char **argv, const std::function<QWidget *()> &createMainWindow)
{
    // --help and --version answer without a window system, so they work with no display.
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;

    // Before any window exists and before any conversion can run.
    loadArithmeticEnvironment();
    regionalSettings() = loadRegionalSettings();
    WindowSystemStartWatch windowSystemStart(argc, argv);
    Application application(argc, argv);
    windowSystemStart.end();
    installApplicationIcon();

    std::unique_ptr<QWidget> mainWindow;
    try {
        mainWindow.reset(createMainWindow());
    } catch (...) {
        showStartupFailure(std::current_exception());
        return 1;
    }
    mainWindow->show();
    // Window system and graphics libraries may change the x87 control word while windows are
    // created; every calculation must still find the program's own.
    loadArithmeticEnvironment();
    return application.exec();
}
