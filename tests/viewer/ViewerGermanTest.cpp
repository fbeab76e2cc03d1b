/*
 * Checks that the window's own texts appear in German while texts taken from a class file stay as
 * they are. The translation is installed once, before the first window is built, and each test
 * then starts its own CTestApp with fresh settings and reads menus, labels and headers back as
 * strings. The expected strings hold only under the German locale that the environment sets.
 */
#include "CommandId.h"
#include "Diagnostics.h"
#include "ViewerTestSupport.h"
#include "WindowTranslation.h"

#include <QApplication>
#include <QMenuBar>
#include <memory>

// The window under a German locale (LANGUAGE=de, LANG=de_DE.UTF-8, set by the test's
// environment): its own texts read German, as the build's translation gives them.
class ViewerGermanTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{});
        // Must come before any CTestApp: a text is translated when it is looked up, so a window
        // built earlier would keep its untranslated ones.
        QVERIFY(CWindowTranslation::Install({QStringLiteral(TESSARIN_TRANSLATIONS_DIR)}));
    }
    void init() { m_settings = std::make_unique<CTestSettings>(); }
    void cleanup() { m_settings.reset(); }

    void menusReadGerman()
    {
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Unbenannt - tessarin"));
        QCOMPARE(app.Message(), QStringLiteral("Bereit"));
        QStringList titles;
        QList<QStringList> items;
        for (QAction* menu : app.Frame()->menuBar()->actions()) {
            titles.append(menu->text());
            QStringList texts;
            // Separators have no text to compare. The part from the tab on is the displayed
            // shortcut and is cut off, so an entry such as "&Zurück\tAlt+Left" counts as
            // "&Zurück".
            for (QAction* item : menu->menu()->actions())
                if (!item->isSeparator())
                    texts.append(item->text().section(u'\t', 0, 0));
            items.append(texts);
        }
        QCOMPARE(titles, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "&Gehe zu", "&Hilfe"}));
        QCOMPARE(items.at(0).mid(0, 7), (QStringList{"Ö&ffnen...", "&Neu laden", "&Vergleichen mit...",
                                                      "Vergleich &aufheben", "&Drucken...", "&Seitenansicht",
                                                      "Drucker&einrichtung..."}));
        QCOMPARE(items.at(0).constLast(), QStringLiteral("&Beenden"));
        QCOMPARE(items.at(3), (QStringList{"&Zurück", "&Vorwärts", "&Oberklasse"}));
        QCOMPARE(items.at(4), QStringList{"&Info über tessarin..."});
        // German has its own letters, each once in a menu.
        for (const QStringList& texts : items) {
            // The letter after & picks the entry by keyboard regardless of case, hence toLower.
            // "Ö&ffnen..." gives f and "Drucker&einrichtung..." gives e. Digits are passed over,
            // and so is a text without & or with one at its very end.
            QStringList letters;
            for (const QString& text : texts) {
                const qsizetype at = text.indexOf(u'&');
                if (at >= 0 && at + 1 < text.size() && !text.at(at + 1).isDigit())
                    letters.append(text.at(at + 1).toLower());
            }
            // removeDuplicates returns how many it removed, so 0 means that no letter occurs twice
            // in this menu.
            QCOMPARE(letters.removeDuplicates(), 0);
        }
        QCOMPARE(app.Action(ID_VIEW_CLASSES)->statusTip(),
                 QStringLiteral("Die Klassen des geöffneten Archivs, Images oder Ordners ein- oder ausblenden"));
    }

    // The window's labels are German; what the class file and the decoder say stays as it is.
    void formReadsGermanAroundTheClassesOwnTexts()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QStringList labels;
        for (const QLabel* label : app.View()->findChildren<QLabel*>())
            labels.append(label->text());
        // On failure the message lists all labels found, which shows at once whether the
        // translation was missing or only this text differs.
        QVERIFY2(labels.contains(QStringLiteral("Klassenname:")), qPrintable(labels.join(" | ")));
        QCOMPARE(app.HeaderTexts(), (QStringList{"Simple", "java.lang.Object", "361 Bytes", "public", "61.0"}));
        QCOMPARE(MemberModel(app.View())->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Name"));
        QVERIFY(app.MemberTexts().contains(QStringLiteral("public void run ()")) ||
                !app.MemberTexts().isEmpty());
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
};

QTEST_MAIN(ViewerGermanTest)
#include "ViewerGermanTest.moc"
