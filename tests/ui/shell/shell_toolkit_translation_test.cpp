// Run under a German locale (see CMakeLists.txt): Qt's own texts read in German, the program's own
// stay as they are.

#include "shell_test_support.h"

#include "application_title.h"
#include "edit_field.h"
#include "exceptions.h"
#include "failure_box.h"
#include "message_dialog.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>

#include <memory>

using Show = std::function<void()>;
Q_DECLARE_METATYPE(Show)

namespace {

/// Turns every text it is asked for into «text», so whatever goes through Qt's translation shows,
/// in any language, even where the German for it is the English.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return u'«' + QString::fromUtf8(sourceText) + u'»';
    }
};

/// Says "right to left" as Qt's Arabic, Hebrew and Persian catalogues do, and nothing else.
class RightToLeftTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0 ? QStringLiteral("RTL") : QString();
    }
};

/// The texts of a context menu's entries, separators left out; without their shortcuts when
/// `shortcuts` is false.
QStringList entryTexts(QMenu *menu, bool shortcuts = true)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(shortcuts ? action->text() : action->text().section(u'\t', 0, 0));
    }
    return texts;
}

} // namespace

class ToolkitTranslationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldMenuReadsAsLineEditMenu();
    void programTextsStay_data();
    void programTextsStay();
    void staysLeftToRightInAnyLanguage();
};

void ToolkitTranslationTest::fieldMenuReadsAsLineEditMenu()
{
    EditField field;
    QLineEdit lineEdit;
    const std::unique_ptr<QMenu> fieldMenu(field.createStandardContextMenu());
    const std::unique_ptr<QMenu> lineEditMenu(lineEdit.createStandardContextMenu());

    // Shortcuts included, which follow the platform's key bindings.
    QCOMPARE(entryTexts(fieldMenu.get()), entryTexts(lineEditMenu.get()));
    QCOMPARE(entryTexts(fieldMenu.get(), false),
        QStringList({ QStringLiteral("&Rückgängig"), QStringLiteral("Wieder&herstellen"),
            QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"),
            QStringLiteral("Einf&ügen"), QStringLiteral("Löschen"),
            QStringLiteral("Alles auswählen") }));
    QVERIFY(fieldMenu->actions().constFirst()->text().endsWith(QStringLiteral("\tStrg+Z")));
}

void ToolkitTranslationTest::programTextsStay_data()
{
    QTest::addColumn<Show>("show");
    QTest::addColumn<QString>("text");
    QTest::newRow("message dialog")
        << Show([] { ShowMessage(QStringLiteral("Item 3 has an invalid value")); })
        << QStringLiteral("Item 3 has an invalid value");
    QTest::newRow("failure box")
        << Show([] { reportFailure(std::make_exception_ptr(EZeroDivide())); })
        << QStringLiteral("Floating point division by zero.");
}

void ToolkitTranslationTest::programTextsStay()
{
    QFETCH(Show, show);
    QFETCH(QString, text);
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);

    ShownBox shown;
    whenMessageBoxShows([&](QMessageBox *box) {
        shown = shownBox(box);
        box->buttons()[0]->click();
    });
    show();
    QCoreApplication::removeTranslator(&marking);

    QCOMPARE(shown.caption, applicationTitle());
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.buttons, QStringList(QStringLiteral("OK")));
}

void ToolkitTranslationTest::staysLeftToRightInAnyLanguage()
{
    RightToLeftTranslator rightToLeft;
    QCoreApplication::installTranslator(&rightToLeft);
    QCoreApplication::processEvents();
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    QCoreApplication::removeTranslator(&rightToLeft);
    QCOMPARE(direction, Qt::LeftToRight);
}

SHELL_TEST_MAIN(ToolkitTranslationTest)
#include "shell_toolkit_translation_test.moc"
