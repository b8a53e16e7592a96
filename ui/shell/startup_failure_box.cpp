#include "startup_failure_box.h"

#include "failure_description.h"
#include "modal_box.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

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
    Dl_info module {};
    if (description.raisedAt && dladdr(description.raisedAt, &module) != 0 && module.dli_fbase) {
        if (module.dli_fname && *module.dli_fname)
            moduleName = QFileInfo(QFile::decodeName(module.dli_fname)).fileName();
        offset = reinterpret_cast<quintptr>(description.raisedAt)
            - reinterpret_cast<quintptr>(module.dli_fbase);
    }
    ModalBox box { QMessageBox::Critical, QStringLiteral("Application Error"),
        startupFailureText(description, moduleName, offset) };
    box.ownedByActiveWindow = false;
    showModalBox(box);
}
