#pragma once

// Helpers for the shell's Qt tests: observing boxes through the presenter seam, and driving the
// real modal QMessageBox from a timer while the code under test waits in it.

#include "application.h"
#include "modal_box.h"

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

/// Records every box showModalBox is asked for, instead of showing it, while it lives.
class RecordedBoxes
{
public:
    RecordedBoxes()
        : previous_(setModalBoxPresenter([this](const ModalBox &box) { boxes.append(box); }))
    {
    }
    ~RecordedBoxes() { setModalBoxPresenter(previous_); }

    QList<ModalBox> boxes;

private:
    ModalBoxPresenter previous_;
};

/// What a real QMessageBox showed.
struct ShownBox
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    bool applicationModal = false;
    bool hasOwner = false;
};

inline ShownBox shownBox(QMessageBox *box)
{
    ShownBox shown;
    shown.caption = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    shown.textFormat = box->textFormat();
    for (QAbstractButton *button : box->buttons())
        shown.buttons.append(button->text());
    shown.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    shown.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
    shown.applicationModal = box->windowModality() == Qt::ApplicationModal;
    shown.hasOwner = box->parentWidget() != nullptr;
    return shown;
}

/// Once a modal QMessageBox is up, hands it to `handle`, which must dismiss it.
inline void whenMessageBoxShows(std::function<void(QMessageBox *)> handle)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handle] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        handle(box);
    });
    timer->start();
}

/// main() for a shell test that needs the program's own application object.
#define SHELL_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        Application application(argc, argv);                                                       \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
