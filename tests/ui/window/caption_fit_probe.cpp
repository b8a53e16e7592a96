// The real main window on the display, shown at its design size and then maximised: every
// caption must draw whole inside its parent, clear of every other control, and a label of fixed
// size or a button must hold it within its own width. Prints the face shown and, per caption and
// size, how wide it draws and how much room it has; exits 1 when any caption is cut or overlaps.
//   caption_fit_probe [EXPECTED-FAMILY]
// With EXPECTED-FAMILY, the face shown must also be that one.
#include "design_font.h"
#include "main_window.h"
#include "window_layout.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdio>

namespace {

QWidget *clientAreaOf(TForm1 &form)
{
    return form.findChild<QWidget *>(QStringLiteral("clientArea"));
}

// The controls of the stored layout, which carry the names of their rows.
bool isControl(const QWidget *widget)
{
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_");
}

// Whether the stored layout gives the label a fixed size, which clips its caption.
bool hasFixedSize(const QWidget *label)
{
    for (const ControlRow *row : creationOrder()) {
        if (label->objectName() == QLatin1String(row->name))
            return row->fixedSize;
    }
    return false;
}

// Where a parent lets a child draw: a panel within its bevel, the client area whole.
QRect innerOf(const QWidget *parent, const QWidget *clientArea)
{
    return parent == clientArea ? parent->rect() : parent->rect().adjusted(1, 1, -1, -1);
}

// From `rect`'s left edge to the nearest edge right of it that the text must not reach: the
// parent's inner edge or a sibling beside it.
int roomRightOf(const QRect &text, const QWidget *label, const QRect &inner)
{
    int right = inner.right() + 1;
    for (const QWidget *sibling :
        label->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling != label && isControl(sibling) && other.left() > text.left()
            && other.top() <= text.bottom() && other.bottom() >= text.top())
            right = std::min(right, other.left());
    }
    return right - text.left();
}

// Checks every caption at the window's present size; prints one line per caption.
int checkCaptions(TForm1 &form, const char *size)
{
    QWidget *clientArea = clientAreaOf(form);
    int faults = 0;
    const auto report = [&](const QWidget *control, int advance, int room, const char *fault) {
        std::printf("%-10s %-8s %4d px of %4d%s%s\n", size, qPrintable(control->objectName()),
            advance, room, fault ? "  FAULT: " : "", fault ? fault : "");
        faults += fault ? 1 : 0;
    };
    for (QWidget *widget : clientArea->findChildren<QWidget *>()) {
        if (!isControl(widget))
            continue;
        if (const auto *label = qobject_cast<QLabel *>(widget)) {
            const QFontMetrics metrics(label->font());
            const int advance = metrics.horizontalAdvance(label->text());
            const QRect text(label->pos(), QSize(advance, textHeight(label->font())));
            const QWidget *parent = label->parentWidget();
            const QRect inner = innerOf(parent, clientArea);
            const int beside = roomRightOf(text, label, inner);
            const int room = hasFixedSize(label) ? std::min(beside, label->width()) : beside;
            const char *fault = nullptr;
            if (advance > label->width())
                fault = "wider than the label, which cuts it";
            else if (!inner.contains(text))
                fault = "cut at its parent's edge";
            else if (advance > beside)
                fault = "runs under a control beside it";
            report(label, advance, room, fault);
        } else if (const auto *button = qobject_cast<QPushButton *>(widget)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents
                = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int advance = button->fontMetrics().horizontalAdvance(button->text());
            report(button, advance, contents.width(),
                advance > contents.width() ? "wider than the button" : nullptr);
        }
    }
    return faults;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    const QString family = QFontInfo(form.Label2->font()).family();
    std::printf(
        "face: %s, %d px for 8 points\n", qPrintable(family), form.Label2->font().pixelSize());
    int faults = 0;
    if (argc > 1 && family != QString::fromLocal8Bit(argv[1])) {
        std::printf("FAULT: the face is not %s\n", argv[1]);
        ++faults;
    }
    faults += checkCaptions(form, "design");

    form.showMaximized();
    const QSize available = form.screen()->availableGeometry().size();
    for (int wait = 0; wait < 100 && !form.isMaximized(); ++wait)
        QTest::qWait(50);
    QTest::qWait(300); // the window manager's last configure
    const QSize client = clientAreaOf(form)->size();
    std::printf("maximised: client area %d x %d on %d x %d available, %d px for 8 points\n",
        client.width(), client.height(), available.width(), available.height(),
        form.Label2->font().pixelSize());
    if (!form.isMaximized() || client.width() <= 613) {
        std::printf("FAULT: the window did not maximise\n");
        ++faults;
    }
    faults += checkCaptions(form, "maximised");
    std::printf("%d captions cut or overlapping\n", faults);
    return faults == 0 ? 0 : 1;
}
