#include "application_title.h"

#include <QCoreApplication>
#include <QStringList>

QString applicationTitleFrom(const QString &executablePath)
{
    // Folders never matter, and everything from the first full stop on goes, not only the
    // extension: savings.old.exe is "savings".
#ifdef Q_OS_WIN
    // Windows paths are written with backslashes (the command line's first argument), and
    // slashes are accepted too.
    const QString fileName = QString(executablePath).replace(u'\\', u'/').section(u'/', -1);
#else
    const QString fileName = executablePath.section(u'/', -1);
#endif
    const QString name = fileName.section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    // The name the program was started by, as a link or a copy of another name: not the file the
    // link leads to. Without a first argument, the running executable's own name.
    static const QString title = [] {
        const QStringList arguments = QCoreApplication::arguments();
        const QString startedAs = arguments.isEmpty() ? QString() : arguments.first();
        return applicationTitleFrom(
            startedAs.isEmpty() ? QCoreApplication::applicationFilePath() : startedAs);
    }();
    return title;
}
