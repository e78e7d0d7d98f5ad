/*
 * Opens Qt file dialogs set up by prepareFileDialog and checks their Russian texts and starting
 * folder. The fixture switches the application to Russian and fills a temporary folder with one
 * folder and one file of known size and time. One test reads the list back through the view's
 * model; the other accepts a dialog and looks where the next one opens, which depends on a folder
 * remembered for the whole process.
 */
#include "ui/FileDialogs.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "framework/testsupport/DefaultLocale.h"
#include "ui/Startup.h"

namespace {

bool hasLatin(const QString& s) { return s.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))); }

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui::useRussianTexts(*QCoreApplication::instance()));
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("Отчеты"));
        QFile f(dir.filePath(QStringLiteral("список.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1536 bytes are 1.5 * 1024, shown as "1,5 кБ".
        f.write(QByteArray(1536, 'x'));
        // Bytes still buffered would be written at close and move the file time set below.
        f.flush();
        f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(9, 42, 31)), QFileDevice::FileModificationTime);
        f.close();
    }
    const testsupport::DefaultLocale restored;  // the start-up sets the Russian one
    QTemporaryDir dir;
};

// What the list of a prepared dialog shows in the Russian interface, whatever the system's locale.
TEST_F(FileDialogs, TheListShowsRussianTypesSizesAndDates) {
    QFileDialog dialog(nullptr, QStringLiteral("Открыть"), QString(), QStringLiteral("Текст (*.txt)"));
    ui::prepareFileDialog(dialog);
    // Must follow prepareFileDialog, which sets the starting folder itself.
    dialog.setDirectory(dir.path());
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    // The file system model fills in the background, so events are run until both entries are
    // there, for five seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 2; }, 5000));
    QMap<QString, QStringList> rows;
    for (int r = 0; r < model->rowCount(root); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) cells << model->index(r, c, root).data().toString();
        rows.insert(cells[0], cells);
    }
    const struct {
        QString name;
        int column;
        QString shown;
    } cases[] = {
        {QStringLiteral("Отчеты"), 2, QStringLiteral("Папка")},
        {QStringLiteral("список.txt"), 3, QStringLiteral("18.12.2026 09:42")},
        {QStringLiteral("список.txt"), 1, QStringLiteral("1,5 кБ")},
    };
    for (const auto& c : cases) {
        // Stops before the lookup below, where operator[] would insert an empty list for a missing
        // name and the column index would be out of range.
        ASSERT_TRUE(rows.contains(c.name)) << c.name.toStdString();
        EXPECT_EQ(rows[c.name][c.column], c.shown) << c.name.toStdString() << " " << c.column;
    }
    // Each shown text has room in its column.
    for (const QStringList& cells : rows)
        for (int c = 1; c < 4; ++c)
            EXPECT_LE(view->fontMetrics().horizontalAdvance(cells[c]) + 8, view->header()->sectionSize(c))
                << cells[c].toStdString();
    // The type's wording comes from the MIME database, so only its alphabet is checked.
    EXPECT_FALSE(hasLatin(rows[QStringLiteral("список.txt")][2]))
        << rows[QStringLiteral("список.txt")][2].toStdString();
    for (int c = 0; c < 4; ++c) {
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        EXPECT_FALSE(hasLatin(title)) << title.toStdString();
    }
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        EXPECT_FALSE(hasLatin(l->text())) << l->text().toStdString();
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        EXPECT_FALSE(hasLatin(b->text())) << b->text().toStdString();
}

// A dialog starts in the documents folder (or the home folder), never among the program's files
// in the current folder; the folder of a file chosen in one is where the next one starts.
TEST_F(FileDialogs, StartInTheDocumentsOrTheLastChosenFolder) {
    const QString programFolder = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Holds only if no file was accepted in a dialog earlier in this process, as startFolder
    // prefers the remembered folder.
    const QString expected = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    {
        QFileDialog first;
        ui::prepareFileDialog(first);
        EXPECT_EQ(QFileInfo(first.directory().absolutePath()), QFileInfo(expected))
            << first.directory().absolutePath().toStdString() << " " << expected.toStdString();
        first.selectFile(dir.filePath(QStringLiteral("Отчеты/итог.txt")));
        // accept is protected in QFileDialog but public in QDialog; the virtual call still runs
        // the file dialog's own version, and the accepted signal stores the folder.
        static_cast<QDialog&>(first).accept();
    }
    QFileDialog second;
    ui::prepareFileDialog(second);
    EXPECT_EQ(QFileInfo(second.directory().absolutePath()),
              QFileInfo(dir.filePath(QStringLiteral("Отчеты"))));
    // The current folder belongs to the process, so it is put back for later tests.
    QDir::setCurrent(programFolder);
}

}  // namespace
