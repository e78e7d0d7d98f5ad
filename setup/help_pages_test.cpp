// Every help key and guide command of every program reaches a page or a guide that the setup
// tool installed, through the same opener the programs call.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QVector>

#include "framework/core/TestCatalog.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/testsupport/HelpViewer.h"
#include "help/Help.h"
#include "ui/Messages.h"

namespace {

// Installs into a temporary folder with the real setup executable, then calls the programs' own
// help and guide openers and checks which installed file each call hands to the viewer. The key
// and guide tables drive the tests, so a new help context or guide is covered once it is listed
// there. The suite setup installs once and keeps the exit code; each test first requires that code
// to be 0, then turns message boxes into a list of texts. The viewer's list and the message list
// grow with the calls, so tests empty them before counting again.
QVector<int> range(int from, int to) {
    QVector<int> v;
    // Both ends are included: range(2, 4) gives 2, 3, 4. A start above the end gives an empty
    // vector.
    for (int n = from; n <= to; ++n) v << n;
    return v;
}

// Help keys of each program: the help-file index it passes, the folder it passes (relative to
// the installation; empty for the shell's folder) and the contexts of its windows.
struct HelpKeys {
    // Serves only to label failures. Labels repeat, as with the several "Quilmar" rows, so they
    // must not be used as a key.
    const char* program;
    // Handed to the opener and also used to subscript HelpFileNames, which therefore has to accept
    // the negative keys -1 and -2 as well.
    int index;
    QString folder;
    // Context n stands for the page n.html in the help folder of that index.
    QVector<int> contexts;
};

// The table is built on the first call and lives until the process ends, so the returned reference
// stays valid. Joined ranges add up: the "Dunvale topics" row has 12 + 4 + 18 = 34 contexts.
const QVector<HelpKeys>& helpKeys() {
    static const QVector<HelpKeys> keys = {
        // The shell's windows, and the framework dialogs of every program (filter 13, results
        // saving 29, scale name 34, answer distribution 35, the battery's export 17).
        {"Ostrel", 0, QString(),
         {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 20, 21, 29, 30, 34, 35, 47, 48, 49, 50}},
        {"Pellum CPQ", 1, QStringLiteral("Fraskel"),
         {1, 4, 6, 7, 8, 10, 15, 16, 18, 19, 24, 25, 26, 29}},
        {"Pellum HSPQ", 2, QStringLiteral("Fraskel"), {1, 4, 6, 7, 8, 10, 16, 18, 19, 26}},
        {"Telsor A", 3, QStringLiteral("Fraskel"), {1, 4, 5, 6, 7, 8, 10, 15, 16, 24, 25, 26, 29}},
        {"Telsor B", 4, QStringLiteral("Fraskel"), {1, 5, 6, 7, 8, 10, 26}},
        {"Tormic", 5, QStringLiteral("Tormic"), {1, 4, 6, 7, 8, 9, 15}},
        {"Orvath", 6, QStringLiteral("Orvath"), {1, 4, 6, 7, 8, 10, 15, 16}},
        {"Dunvale", 7, QStringLiteral("Drevel"), {1, 4, 6, 7, 8, 10, 15}},
        {"Dunvale topics", -1, QStringLiteral("Drevel"),
         range(2, 13) + range(16, 19) + range(27, 44)},
        {"Gavrel", 9, QStringLiteral("Gavrel"), {1, 4, 6, 7, 8, 10, 15}},
        {"Gavrel types", -2, QStringLiteral("Gavrel"), range(2, 10)},
        {"Quilden", 10, QStringLiteral("Ulbrek"), {1, 3, 5, 6, 7, 8, 9, 10, 11, 13, 15, 18, 25, 26}},
        {"Quilmar", 11, QStringLiteral("Ulbrek"), {3, 5, 6, 7, 8, 9, 10, 11, 13, 15, 18, 25, 26}},
        {"Quilmar", 12, QStringLiteral("Ulbrek"), {5, 7, 8, 9, 11}},
        {"Quilmar", 13, QStringLiteral("Ulbrek"), {5, 7, 8, 9, 11}},
        {"Quilmar", 23, QStringLiteral("Ulbrek"), {5, 7, 8, 9, 11}},
        {"Quilmar", 25, QStringLiteral("Ulbrek"), {5, 7, 8, 9, 11}},
        {"Varnel", 14, QStringLiteral("Varnel"), {1, 4, 6, 8, 9, 10, 11, 14, 16, 18}},
        {"Saxtel", 15, QStringLiteral("Saxtel"), {1, 4, 6, 7, 8, 10, 15}},
        {"Zerrow", 16, QStringLiteral("Zerrow"), {1, 4, 6, 7, 9, 11, 15, 19}},
        {"Jandor", 17, QStringLiteral("Jandor"), {1, 4, 6, 7, 9, 11, 15, 19}},
        {"Ferlin", 18, QStringLiteral("Ferlin"), {1, 4, 6, 7, 9, 11, 15, 19}},
        {"Wexlin hostility", 19, QStringLiteral("Wexlin"), {1, 4, 6, 7, 9, 11, 15, 19}},
        {"Wexlin anxiety", 20, QStringLiteral("Wexlin"), {1, 4, 6, 7, 9, 11, 15, 19}},
        {"Hestor", 22, QStringLiteral("ZANDEL"), {1, 4, 6, 7, 8, 10, 15, 16, 20, 21}},
        {"Brantis", 24, QStringLiteral("Brantis"), {1, 4, 6, 7, 8, 10, 15, 16, 22, 23}},
        {"Kelvor", 26, QStringLiteral("Kelvor"), {1, 4, 6, 7, 8, 10, 11, 15, 16, 20, 21}},
        {"Sorbek", 27, QStringLiteral("SORBEK"), {2, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 23}},
        {"Sorbek", 28, QStringLiteral("SORBEK"), {2, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 23}},
        {"Sorbek", 29, QStringLiteral("SORBEK"), {2, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 23}},
        {"Marvik", 30, QStringLiteral("MARVIK"), {1, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 19}},
    };
    return keys;
}

// The guides the programs' "Руководство..." commands open, relative to the shell's folder and
// spelled as the programs spell them.
const QStringList kGuides = {
    QStringLiteral("Kvarin"),           QStringLiteral("Fraskel/CatCPQHB"),
    QStringLiteral("Fraskel/CatHSPQHB"), QStringLiteral("Fraskel/TelsorHB"),
    QStringLiteral("Fraskel/TelsorTHB"), QStringLiteral("Tormic/TormicHB"),
    QStringLiteral("Orvath/OrvathHB"),   QStringLiteral("Drevel/16TL"),
    QStringLiteral("Gavrel/GavrelHB"),   QStringLiteral("ZANDEL/ZandelHB"),
    QStringLiteral("Ulbrek/RHB"),        QStringLiteral("Ulbrek/RSPMHB"),
    QStringLiteral("Ulbrek/RCPMHB"),     QStringLiteral("Ulbrek/RAPMHB"),
    QStringLiteral("Varnel/VarnelHB"),   QStringLiteral("Saxtel/SaxtelHB"),
    QStringLiteral("Zerrow/ZerrowHB"),   QStringLiteral("Jandor/JandorHB"),
    QStringLiteral("Ferlin/FerlinHB"),   QStringLiteral("Wexlin/Bass_Darki"),
    QStringLiteral("Wexlin/Phillips"),   QStringLiteral("Brantis/BrantisHB"),
    QStringLiteral("Kelvor/KelvorHB"),   QStringLiteral("SORBEK/t-pril"),
    QStringLiteral("Marvik/CzHB"),
};

// A file that cannot be opened reads as empty bytes, so the content checks of the callers fail on
// it instead of needing a check of their own.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class HelpPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static because QApplication keeps a reference to argc and uses argv for as long as it
        // exists, which is longer than this call.
        static int argc = 1;
        static char name[] = "help_pages_test";
        static char* argv[] = {name, nullptr};
        // Created only if there is none yet, and left in place at the end, since a process may
        // hold one application object at a time.
        if (!qApp) new QApplication(argc, argv);
        tmp_ = new QTemporaryDir;
        root_ = tmp_->filePath(QStringLiteral("inst"));
        QProcess p;
        p.start(QStringLiteral(OSTREL_SETUP_EXE), {root_});
        p.waitForFinished(120000);
        // A crash is stored as -1, so it cannot pass for the exit code 0 that each test requires.
        setupCode_ = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    static void TearDownTestSuite() {
        // Deleting the object also removes the installation on disk, so this has to wait until the
        // last test of the suite is done.
        delete tmp_;
        tmp_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a failed installation is
        // reported as such and not as hundreds of missing pages.
        ASSERT_EQ(setupCode_, 0);
        // Answers each message box with Ok at once and keeps its text; a real box would stop the
        // run. The handler captures this fixture object, so it must not outlive the test.
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        // Takes the handler away before the fixture it points to is destroyed.
        ui::setMessageHandler({});
    }
    QString dir(const QString& folder) const {
        return folder.isEmpty() ? root_ : QDir(root_).filePath(folder);
    }

    static inline QTemporaryDir* tmp_ = nullptr;
    static inline QString root_;
    static inline int setupCode_ = -1;
    testsupport::HelpViewer viewer;  // stands in for the desktop's viewer while a test runs
    QStringList messages;
};

// Walks every context of every table row through the opener and checks three things: no message
// came up, one page was opened at the expected path, and its text carries the placeholder mark and
// the section number.
TEST_F(HelpPages, EveryHelpKeyOpensAnInstalledPlaceholderPage) {
    for (const HelpKeys& k : helpKeys()) {
        for (int context : k.contexts) {
            const QString where = QStringLiteral("%1, справка %2, раздел %3")
                                      .arg(QString::fromUtf8(k.program))
                                      .arg(k.index)
                                      .arg(context);
            viewer.opened.clear();
            messages.clear();
            UnitC0mm0n::ShowHelpTopic(k.index, dir(k.folder), context);
            EXPECT_TRUE(UnitC0mm0n::HelpOpened) << where.toStdString();
            EXPECT_TRUE(messages.isEmpty()) << where.toStdString();
            // Fatal, because the next step reads opened[0], which does not exist in an empty list.
            ASSERT_EQ(viewer.opened.size(), 1) << where.toStdString();
            const QString page = viewer.opened[0].toLocalFile();
            // The path is taken relative to the program's folder and compared with letter case.
            // For the Tormic row and context 4 it has to be HelpFileNames[5] followed by
            // "/4.html".
            EXPECT_EQ(QDir(dir(k.folder)).relativeFilePath(page),
                      UnitC0mm0n::HelpFileNames[k.index] + QStringLiteral("/%1.html").arg(context))
                << where.toStdString();
            const QString text = QString::fromUtf8(readAll(page));
            EXPECT_TRUE(text.contains(QStringLiteral("Заглушка"))) << where.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Раздел %1").arg(context)))
                << where.toStdString();
        }
    }
}

// Context 0 stands for the contents page, index.html, while other numbers name a page of their
// own.
TEST_F(HelpPages, ContentsAndOtherSpellingsOpen) {
    // Quilmar's "???" opens the contents of its help under an older spelling of the name.
    EXPECT_TRUE(help::openHelpFile(nullptr, dir(QStringLiteral("Ulbrek")),
                                   QStringLiteral("Ravhelp.hlp"), 0));
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_TRUE(viewer.opened[0].toLocalFile().endsWith(QStringLiteral("/RAVHELP/index.html")));
    // The contents must link to the topic pages; 26 is the highest context listed for this help in
    // the key table.
    EXPECT_TRUE(QString::fromUtf8(readAll(viewer.opened[0].toLocalFile()))
                    .contains(QStringLiteral("href=\"26.html\"")));
    EXPECT_TRUE(messages.isEmpty());

    // A context no window names has no page: said so, nothing opened.
    viewer.opened.clear();
    // 99 is not among the contexts listed for Jandor, so setup made no page for it.
    UnitC0mm0n::ShowHelpTopic(17, dir(QStringLiteral("Jandor")), 99);
    EXPECT_FALSE(UnitC0mm0n::HelpOpened);
    EXPECT_TRUE(viewer.opened.isEmpty());
    // Comparing whole lists also proves that the message came up exactly once.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Файл справки JandorHelp/99.html не найден.")});
}

TEST_F(HelpPages, EveryGuideOpensAnInstalledPlaceholderPdf) {
    for (const QString& guide : kGuides) {
        viewer.opened.clear();
        messages.clear();
        help::openGuidePdf(nullptr, root_, guide);
        EXPECT_TRUE(messages.isEmpty()) << guide.toStdString();
        ASSERT_EQ(viewer.opened.size(), 1) << guide.toStdString();
        const QString path = viewer.opened[0].toLocalFile();
        // Letter case is ignored because the guide names keep the programs' spelling: the guide is
        // "Marvik/CzHB", while the key table passes the same program's folder as "MARVIK".
        EXPECT_EQ(QDir(root_).relativeFilePath(path).compare(guide + QStringLiteral(".pdf"),
                                                             Qt::CaseInsensitive),
                  0)
            << path.toStdString();
        // PDF files begin with this signature; an unreadable file gives empty bytes and fails here
        // too.
        EXPECT_TRUE(readAll(path).startsWith("%PDF")) << guide.toStdString();
    }
}

// One installation layout: a program's files lie in one folder, spelled as the catalogue spells
// the program's folder word, never in a second folder that differs only in letter case.
TEST_F(HelpPages, EachProgramHasOneFolder) {
    QMap<QString, QString> seen;  // lower case -> spelling
    for (const QString& entry : QDir(root_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Two names that differ only in case can exist side by side only on a case-sensitive file
        // system, so this check can fail only there.
        EXPECT_FALSE(seen.contains(entry.toLower()))
            << entry.toStdString() << " beside " << seen.value(entry.toLower()).toStdString();
        seen.insert(entry.toLower(), entry);
    }
    // A folder word without an entry in the installation is passed over; one that is present must
    // match the catalogue letter for letter.
    for (const QString& word : TestCatalog::folderWords())
        if (seen.contains(word.toLower())) EXPECT_EQ(seen.value(word.toLower()), word);
}

}  // namespace

