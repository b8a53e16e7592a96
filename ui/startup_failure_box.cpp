#include "startup_failure_box.h"

#include "failure_description.h"
#include "modal_box.h"

#include <QCoreApplication>
#include <QFileInfo>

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
    // The throwing instruction is not recorded anywhere we could read it cheaply, so the offset
    // shown is 0 rather than a guess.
    const QString moduleName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ModalBox box { QMessageBox::Critical, QStringLiteral("Application Error"),
        startupFailureText(describeFailure(failure), moduleName, 0) };
    box.ownedByActiveWindow = false;
    showModalBox(box);
}
