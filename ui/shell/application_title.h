#pragma once

#include <QString>

/// The title the program's boxes are captioned with, derived from an executable's path: the last
/// path component, cut at its first full stop, every character after the first lower-cased.
QString applicationTitleFrom(const QString &executablePath);

/// The application title of this process, derived once from the name it was started by (its first
/// argument), or from the running executable when that is empty.
QString applicationTitle();
