/*
 * Checks that help pages, guides and manuals reach the desktop viewer, and that the right message
 * appears when the file or the viewer is missing. The fixture intercepts both ways out of the help
 * code: file URLs go to a recording object and messages go to a list, so no window opens. Each
 * test picks a present or missing viewer, creates files in a temporary folder, then compares the
 * two records.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "help/Help.h"
#include "ui/Messages.h"
#include "ui/Startup.h"

namespace {

// Stands in for the desktop's viewer: records what was opened.
class Viewer : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Qt calls this by the name given to setUrlHandler, so it must stay a slot called "open" that
    // takes one QUrl.
    void open(const QUrl& url) { opened << url; }
};

class HelpTest : public ::testing::Test {
protected:
    // QApplication keeps references to argc and argv, so they are static and outlive this
    // function. One application serves the whole process, since Qt allows only one at a time.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "help_test";
        static char* argv[] = {name, nullptr};
        if (!qApp) ui::useRussianTexts(*new QApplication(argc, argv));
    }
    void SetUp() override {
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        ui::setMessageHandler({});
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    // A viewer that opens everything.
    void viewerPresent() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open"); }
    // No viewer: a handler whose method does not exist makes opening fail.
    void viewerMissing() {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "noViewer");
    }
    // Creates a one-byte file and returns its path under the temporary folder. Subfolders are not
    // created, so a test calls mkpath first.
    QString touch(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }

    QTemporaryDir dir;
    Viewer viewer;
    QList<ui::MessageRequest> messages;
};

}  // namespace

TEST_F(HelpTest, OpensThePageOfTheContext) {
    viewerPresent();
    QDir(dir.path()).mkpath(QStringLiteral("RAVHELP"));
    const QString page5 = touch(QStringLiteral("RAVHELP/5.html"));
    const QString contents = touch(QStringLiteral("RAVHELP/index.html"));
    const struct {
        QString file;
        int context;
        QString page;
    } cases[] = {
        {QStringLiteral("RAVHELP"), 5, page5},
        {QStringLiteral("RAVHELP.chm"), 5, page5},
        {QStringLiteral("Ravhelp.hlp"), 0, contents},  // another spelling, the contents page
    };
    // "RAVHELP.chm" loses its suffix and context 5 becomes 5.html. "Ravhelp" matches the folder
    // RAVHELP only when case is ignored, and context 0 becomes index.html. The expected URL
    // carries the spelling on disk, because topicPage takes the folder name from the directory
    // listing.
    for (const auto& c : cases) {
        viewer.opened.clear();
        EXPECT_TRUE(help::openHelpFile(nullptr, dir.path(), c.file, c.context)) << c.file.toStdString();
        // An assertion rather than an expectation, because the next line indexes the list.
        ASSERT_EQ(viewer.opened.size(), 1) << c.file.toStdString();
        EXPECT_EQ(viewer.opened[0], QUrl::fromLocalFile(c.page)) << c.file.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty());
    help::closeHelpWindows();
}

TEST_F(HelpTest, MissingHelpPageOrFolderIsReportedByName) {
    viewerPresent();
    QDir(dir.path()).mkpath(QStringLiteral("KvarHelp"));
    touch(QStringLiteral("KvarHelp/2.html"));
    touch(QStringLiteral("KvarHelp.chm"));  // an old help file is not a page
    // Three ways to have no page: the help folder exists but holds only 2.html, the base folder
    // does not exist, and the base folder is empty text. All must give the same message, with
    // ".chm" dropped from the name.
    for (const QString& folder : {dir.path(), dir.filePath(QStringLiteral("absent")), QString()}) {
        messages.clear();
        EXPECT_FALSE(help::openHelpFile(nullptr, folder, QStringLiteral("KvarHelp.chm"), 1));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, QStringLiteral("Файл справки KvarHelp/1.html не найден."));
    }
    EXPECT_TRUE(viewer.opened.isEmpty());
}

TEST_F(HelpTest, GuidePdf) {
    // Missing guide: said so, nothing opened.
    viewerPresent();
    help::openGuidePdf(nullptr, dir.path(), QStringLiteral("Zerrow/ZerrowHB"));
    EXPECT_TRUE(viewer.opened.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    // The guide name is shown with native separators, so the expected text is built the same way
    // to hold on every platform.
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Файл ") + QDir::toNativeSeparators(QStringLiteral("Zerrow/ZerrowHB")) +
                  QStringLiteral(".pdf не найден"));
    EXPECT_EQ(messages[0].icon, ui::Icon::Information);
    // Cleared so that the emptiness check below covers only the successful opening.
    messages.clear();

    const QString path = touch(QStringLiteral("Guide.pdf"));
    help::openGuidePdf(nullptr, dir.path(), QStringLiteral("Guide"));
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened[0], QUrl::fromLocalFile(path));
    EXPECT_TRUE(messages.isEmpty());

    // No viewer: a message naming the file; no installer is started.
    const QString installer = touch(QStringLiteral("AdbeRdr602_rus.exe"));
    viewerMissing();
    help::openGuidePdf(nullptr, dir.path(), QStringLiteral("Guide"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, ui::Icon::Error);
    // Only the start and the end are compared: the reason comes first, and the guide's full path
    // must close the message.
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("На Вашем компьютере не установлена программа для чтения файлов PDF.")));
    EXPECT_TRUE(messages[0].text.endsWith(QDir::toNativeSeparators(path)));
    // Still the one entry from the successful opening, so the failed attempt handed nothing more
    // to the viewer.
    EXPECT_EQ(viewer.opened.size(), 1);
}

TEST_F(HelpTest, ShellManualPdf) {
    viewerPresent();
    EXPECT_FALSE(help::openManualPdf(nullptr, dir.path(), QStringLiteral("Kvarin")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Файл Kvarin.pdf не найден"));
    EXPECT_EQ(messages[0].icon, ui::Icon::Information);

    touch(QStringLiteral("Kvarin.pdf"));
    messages.clear();
    EXPECT_TRUE(help::openManualPdf(nullptr, dir.path(), QStringLiteral("Kvarin")));
    EXPECT_TRUE(messages.isEmpty());
    // One opening in total, since the call for the missing file returned before reaching the
    // viewer.
    EXPECT_EQ(viewer.opened.size(), 1);

    viewerMissing();
    // The file exists now, so this failure comes from the viewer and gives the PDF reader message
    // instead of the "not found" one.
    EXPECT_FALSE(help::openManualPdf(nullptr, dir.path(), QStringLiteral("Kvarin")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Для чтения Руководств")));
}

#include "help_test.moc"
