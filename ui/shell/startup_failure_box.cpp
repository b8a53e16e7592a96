#include "startup_failure_box.h"

#include "failure_description.h"
#include "modal_box.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <dlfcn.h>
#endif

QString startupFailureText(const FailureDescription &failure, const std::optional<CodePlace> &place)
{
    // Unlike the failure message box, only a full stop itself keeps another one away.
    QString message = failure.message;
    if (!message.isEmpty() && !message.endsWith(u'.'))
        message += u'.';
    const QString unknown = QStringLiteral("(unknown)");
    const QString offsetText = place
        ? QStringLiteral("%1").arg(place->offset, 2 * sizeof(quintptr), 16, QChar(u'0')).toUpper()
        : unknown;
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4\n")
        .arg(failure.className, place ? place->moduleName : unknown, offsetText, message);
}

namespace {

/// The module and offset of a code address; none for no address or one outside every module.
std::optional<CodePlace> codePlace(const void *address)
{
#ifdef Q_OS_WIN
    // A module's handle is its base address.
    HMODULE module = nullptr;
    if (!address
        || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module)
        || !module)
        return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    const QString file = length > 0 ? QString::fromWCharArray(path, int(length))
                                    : QCoreApplication::applicationFilePath();
    return CodePlace { QFileInfo(file).fileName(),
        reinterpret_cast<quintptr>(address) - reinterpret_cast<quintptr>(module) };
#else
    Dl_info module {};
    if (!address || dladdr(address, &module) == 0 || !module.dli_fbase)
        return std::nullopt;
    // The main program's file name, which the loader may not know, is the executable's.
    const QString path = module.dli_fname && *module.dli_fname
        ? QFile::decodeName(module.dli_fname)
        : QCoreApplication::applicationFilePath();
    return CodePlace { QFileInfo(path).fileName(),
        reinterpret_cast<quintptr>(address) - reinterpret_cast<quintptr>(module.dli_fbase) };
#endif
}

} // namespace

void showStartupFailure(const std::exception_ptr &failure)
{
    const FailureDescription description = describeFailure(failure);
    ModalBox box { QMessageBox::Critical, QStringLiteral("Application Error"),
        startupFailureText(description, codePlace(description.raisedAt)) };
    box.ownedByActiveWindow = false;
    showModalBox(box);
}
