#include "application_title.h"

#include <QCoreApplication>

QString applicationTitleFrom(const QString &executablePath)
{
    // Folders never matter, and everything from the first full stop on goes, not only the
    // extension: savings.old.exe is "savings".
    const QString fileName = executablePath.section(u'/', -1);
    const QString name = fileName.section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    static const QString title = applicationTitleFrom(QCoreApplication::applicationFilePath());
    return title;
}
