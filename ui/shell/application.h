#pragma once

#include "hint_timing.h"

#include <QApplication>

/// The one application object. Its title is fixed from the executable's name when it is created,
/// Qt's own texts are in the user's language, it times control hints, reloads the regional
/// settings as a whole when the system announces a locale change (QEvent::LocaleChange, and on
/// Windows every WM_SETTINGCHANGE; see reloadRegionalSettingsOnSettingChange), and is
/// the last net for a failure that leaves an event handler not connected through guarded(): that
/// failure goes to the failure message box too.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;

private:
    HintTiming hintTiming_;
};
