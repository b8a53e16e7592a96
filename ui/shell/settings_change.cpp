/*
 * Hooks a filter into the application's native messages on Windows that overwrites the shared
 * regional settings; elsewhere the function is empty.
 */
#include "settings_change.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN

#include "locale_settings.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <windows.h>

namespace {

class SettingChangeFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const UINT id = static_cast<const MSG *>(message)->message;
        // A failed registration leaves 0, which is also WM_NULL's number, so without the zero test
        // such messages would trigger reloads.
        if (id == WM_SETTINGCHANGE || (taskbarCreated_ != 0 && id == taskbarCreated_))
            regionalSettings() = loadRegionalSettings();
        return false;
    }

private:
    const UINT taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
};

} // namespace

void reloadRegionalSettingsOnSettingChange(QCoreApplication &application)
{
    // Static, because the application keeps only a pointer to the filter and does not own it.
    static SettingChangeFilter filter;
    application.installNativeEventFilter(&filter);
}

#else

void reloadRegionalSettingsOnSettingChange(QCoreApplication &) { }

#endif
