// Preloaded into the start-up probe, fails the creation of the main window from outside the
// program: it takes over QWidget::setWindowTitle, throws std::runtime_error("boom") when a window
// is captioned "Compound interest", and hands every other caption on to Qt.

#include <QWidget>

#include <dlfcn.h>

#include <stdexcept>

void QWidget::setWindowTitle(const QString &title)
{
    if (title == QLatin1String("Compound interest"))
        throw std::runtime_error("boom");
    using SetWindowTitle = void (*)(QWidget *, const QString &);
    static const auto qtOwn = reinterpret_cast<SetWindowTitle>(
        dlsym(RTLD_NEXT, "_ZN7QWidget14setWindowTitleERK7QString"));
    qtOwn(this, title);
}
