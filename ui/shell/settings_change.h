#pragma once

class QCoreApplication;

/// On Windows, reloads the regional settings as a whole whenever the system announces a change
/// of settings (WM_SETTINGCHANGE, whatever setting it names: the Region panel sends "intl") or a
/// new task bar ("TaskbarCreated"), before Qt handles the message. Qt itself does not tell the
/// program of a new locale there. Elsewhere QEvent::LocaleChange does it, and this does nothing.
void reloadRegionalSettingsOnSettingChange(QCoreApplication &application);
