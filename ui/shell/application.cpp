#include "application.h"

#include "application_title.h"
#include "failure_box.h"
#include "focus_mark_style.h"
#include "locale_settings.h"
#include "settings_change.h"
#include "toolkit_translation.h"

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The title is derived once, from the executable this object was created in.
    applicationTitle();
    installToolkitTranslation(*this);
    // The style the user or the desktop chose, with the focused push button plainly marked.
    setStyle(new FocusMarkStyle(style()->name()));
    installEventFilter(&hintTiming_);
    reloadRegionalSettingsOnSettingChange(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportFailure(std::current_exception());
        return false;
    }
}

bool Application::event(QEvent *event)
{
    // Before anything else handles the change, so every conversion after it uses the new
    // settings; texts already in the fields stay as they are.
    if (event->type() == QEvent::LocaleChange)
        regionalSettings() = loadRegionalSettings();
    return QApplication::event(event);
}
