// Another program on the same X display, for field_drag_drop_xvfb.sh:
//   drag_drop_peer source TEXT  a window that starts dragging TEXT when pressed, printing
//                               "dragging" as it starts and then what became of the drag
//                               ("copy", "move" or "ignored")
//   drag_drop_peer line TEXT    a window holding a QLineEdit at its default settings, in the
//                               window's design font and the size of Edit1, holding TEXT
#include "design_font.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class DragSource : public QWidget
{
public:
    explicit DragSource(QString text)
        : text_(std::move(text))
    {
        setWindowTitle(QStringLiteral("drag source"));
        resize(120, 60);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(text_);
        drag->setMimeData(data);
        // Tells the script the press arrived: the pointer's motions from here on are the drag's.
        std::printf("dragging\n");
        std::fflush(stdout);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n",
            action == Qt::CopyAction       ? "copy"
                : action == Qt::MoveAction ? "move"
                                           : "ignored");
        std::fflush(stdout);
    }

private:
    QString text_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString text = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "source") == 0) {
        DragSource source(text);
        source.show();
        return app.exec();
    }
    registerDesignFace();
    QLineEdit line;
    line.setWindowTitle(QStringLiteral("line edit"));
    line.setFont(designFont(8));
    line.setFixedSize(105, 21);
    line.setText(text);
    line.show();
    return app.exec();
}
