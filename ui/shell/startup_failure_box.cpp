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

namespace {

/// The file name of the module (program or library) whose code holds the address, and the
/// address's offset from the module's start; false when no module holds it.
bool moduleOf(const void *address, QString &moduleName, quintptr &offset)
{
#ifdef Q_OS_WIN
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module)
        || !module)
        return false;
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length > 0)
        moduleName = QFileInfo(QString::fromWCharArray(path, int(length))).fileName();
    offset = reinterpret_cast<quintptr>(address) - reinterpret_cast<quintptr>(module);
    return true;
#else
    Dl_info module {};
    if (dladdr(address, &module) == 0 || !module.dli_fbase)
        return false;
    if (module.dli_fname && *module.dli_fname)
        moduleName = QFileInfo(QFile::decodeName(module.dli_fname)).fileName();
    offset = reinterpret_cast<quintptr>(address) - reinterpret_cast<quintptr>(module.dli_fbase);
    return true;
#endif
}

} // namespace

QString startupFailureText(
    const FailureDescription &failure, const QString &moduleName, quintptr offset)
{
    // Unlike the failure message box, only a full stop itself keeps another one away.
    QString message = failure.message;
    if (!message.isEmpty() && !message.endsWith(u'.'))
        message += u'.';
    const QString offsetText
        = QStringLiteral("%1").arg(offset, 2 * sizeof(quintptr), 16, QChar(u'0')).toUpper();
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4\n")
        .arg(failure.className, moduleName, offsetText, message);
}

void showStartupFailure(const std::exception_ptr &failure)
{
    // The module whose code raised the failure, and that code's offset from the module's start.
    // A failure that is not the program's own does not tell where it was raised: the program
    // itself is named, at offset 0.
    const FailureDescription description = describeFailure(failure);
    QString moduleName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    quintptr offset = 0;
    if (description.raisedAt)
        moduleOf(description.raisedAt, moduleName, offset);
    ModalBox box { QMessageBox::Critical, QStringLiteral("Application Error"),
        startupFailureText(description, moduleName, offset) };
    box.ownedByActiveWindow = false;
    showModalBox(box);
}
