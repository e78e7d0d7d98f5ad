/*
 * Works the portrait editor by mouse and compares the portrait table's records byte by byte with
 * their state before the test. SetUp saves those bytes and prepares a green bitmap; withEditor
 * opens the editor from the main window, hands it to the test's own function and closes it again.
 * File choice is replaced by the path in picture, and message boxes are checked through messages
 * and, where it matters, steered through answers. The folder search is tested separately on a
 * temporary directory.
 */
#include <QAbstractButton>
#include <QAction>
#include <QLabel>

#include "MarvikTestSupport.h"
#include "UnitFace.h"

using namespace marvik_test;

namespace {

class MarvikEditor : public MarvikInstall {
protected:
    void SetUp() override
    {
        MarvikInstall::SetUp();
        subject = addSubject(QStringLiteral("Кузнецова"));
        // Record n is kept at index n - 1. Record 49 lies beyond the 6 × 8 portraits and is there
        // to show that the editor leaves it alone.
        for (int n = 1; n <= 49; ++n)
            original << record(n);
        // a plain green picture to put in place of a portrait
        QImage green(193, 250, QImage::Format_RGB32);
        green.fill(Qt::green);
        picture = dir.filePath(QStringLiteral("green.bmp"));
        ASSERT_TRUE(green.save(picture, "BMP"));
    }

    // Opens the table anew on each call, so the result is what is stored and not what the editor
    // displays.
    QByteArray record(int n)
    {
        db::Table t(inst, QStringLiteral("CzFig"));
        t.open();
        t.setRecNo(n);
        return t.asBytes(QStringLiteral("Fig"));
    }

    // The editor as the main window's menu opens it; the test works in it while it is open.
    void withEditor(const std::function<void(TFormFace*)>& work)
    {
        TFormCz& w = start(QStringLiteral("0|%1|30|").arg(subject));
        bool opened = false;
        // The watcher has to stand before the menu item is triggered, because the call comes back
        // only when the modal editor has closed.
        ModalWatcher handler([&](QWidget* dlg) {
            auto* editor = qobject_cast<TFormFace*>(dlg);
            ASSERT_NE(editor, nullptr);
            opened = true;
            // The path is read when the button is pressed, so a test changes the file by setting
            // picture.
            editor->chooseFile = [this] { return picture; };
            work(editor);
            editor->close();
        });
        w.mnFig->trigger();
        // Without this check a menu item that opened nothing would let a test pass with its work
        // never run.
        EXPECT_TRUE(opened);
    }

    // Both numbers count from 1 here and from 0 in the editor: choose(editor, 2, 3) presses button
    // 1 and Image[2], which is record 1 * 8 + 3 = 11.
    static void choose(TFormFace* editor, int series, int portrait)
    {
        // on the button's circle: a radio button takes clicks on its circle and caption only
        QAbstractButton* b = editor->RgSerGroup->button(series - 1);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        ASSERT_EQ(editor->series(), series - 1);
        QTest::mouseClick(editor->Image[portrait - 1], Qt::LeftButton);
    }

    // The coordinates are those of the picture itself; the label scales it only when painting.
    static QColor shownAt(QLabel* image, int x, int y)
    {
        return image->pixmap().toImage().pixelColor(x, y);
    }

    int subject = 0;
    QList<QByteArray> original;
    QString picture;
};

}  // namespace

TEST_F(MarvikEditor, AReplacedPortraitChangesItsOwnRecordOnlyAndIsRestoredFromTheCopy)
{
    withEditor([&](TFormFace* editor) {
        EXPECT_TRUE(editor->defaultCopyAvailable());
        choose(editor, 2, 3);
        EXPECT_EQ(editor->ShpMrk->pos(), editor->Image[2]->pos() - QPoint(8, 8));
        QTest::mouseClick(editor->btnReplace, Qt::LeftButton);
        // Row 20 is far above the letter drawn from y = 214 down, so the plain colour of the
        // picture is read.
        EXPECT_EQ(shownAt(editor->Image[2], 100, 20), QColor(Qt::green));
        // Record 5 * 8 + 8 = 48 is replaced and then restored, so at the end only record 11 may
        // differ.
        choose(editor, 6, 8);
        QTest::mouseClick(editor->btnReplace, Qt::LeftButton);
        QTest::mouseClick(editor->btnInit, Qt::LeftButton);
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    for (int n = 1; n <= 49; ++n) {
        if (n == 11)
            continue;
        EXPECT_EQ(record(n), original[n - 1]) << "record " << n;  // 48 was put back
    }
    const QImage stored = QImage::fromData(record(11));
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.pixelColor(100, 125), QColor(Qt::green));
}

TEST_F(MarvikEditor, APortraitThatCannotBeWrittenIsReportedAndNotShownAsStored)
{
    // The trigger makes every update of the table fail while reading still works, so the write
    // breaks off and the old portrait can be loaded again.
    inst->executeScript(QStringLiteral(
        "CREATE TRIGGER fig_fail BEFORE UPDATE ON CzFig BEGIN SELECT RAISE(ABORT, "
        "'disk full'); END;\n"));
    withEditor([&](TFormFace* editor) {
        choose(editor, 2, 3);
        QTest::mouseClick(editor->btnReplace, Qt::LeftButton);
        EXPECT_NE(shownAt(editor->Image[2], 100, 20), QColor(Qt::green));
    });
    EXPECT_EQ(messages, QStringList{QStringLiteral("Портрет не записан в таблицу CzFig.db.")});
    EXPECT_EQ(record(11), original[10]);
}

TEST_F(MarvikEditor, WithoutTheDefaultCopyRestoringIsOffAndReplacingAsksFirst)
{
    // the copy's folder holds no portrait table
    QDir(base + QLatin1Char('/') + folderWord() + QStringLiteral("/DefDBCzFig")).removeRecursively();
    // The folder is made again, but empty: finding it is not enough, the editor must also miss the
    // database file inside.
    QDir(base).mkpath(folderWord() + QStringLiteral("/DefDBCzFig"));
    // Two answers for each of the two openings: Ok for the notice that restoring is off, then No
    // the first time and Yes the second.
    answers = {QMessageBox::Ok, QMessageBox::No, QMessageBox::Ok, QMessageBox::Yes};
    withEditor([&](TFormFace* editor) {
        EXPECT_FALSE(editor->btnInit->isEnabled());
        choose(editor, 1, 1);
        QTest::mouseClick(editor->btnReplace, Qt::LeftButton);  // answered No
        // Read while the editor is still open, to show that No wrote nothing.
        EXPECT_EQ(record(1), original[0]);
    });
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("Операция инициализации невозможна.\r\n"
                                          "Не найдена таблица CzFig.db"));
    EXPECT_TRUE(messages[1].endsWith(QStringLiteral("Вы настаиваете на замене портрета ?")));

    // The second opening starts from a new main window.
    window.reset();
    withEditor([&](TFormFace* editor) {
        choose(editor, 1, 1);
        QTest::mouseClick(editor->btnReplace, Qt::LeftButton);  // answered Yes
    });
    EXPECT_NE(record(1), original[0]);
}

TEST_F(MarvikEditor, APictureThatIsNoPortraitIsRefusedBeforeItIsStored)
{
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // Too wide for the limit of 2000 while its height is allowed, so one side alone must be enough
    // to refuse it.
    QImage huge(2400, 300, QImage::Format_RGB32);
    huge.fill(Qt::red);
    const QString hugeFile = dir.filePath(QStringLiteral("huge.bmp"));
    ASSERT_TRUE(huge.save(hugeFile, "BMP"));
    QImage tiny(10, 10, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    const QString tinyFile = dir.filePath(QStringLiteral("tiny.bmp"));
    ASSERT_TRUE(tiny.save(tinyFile, "BMP"));
    const struct {
        QString file;
        const char* message;
    } cases[] = {
        {write(QStringLiteral("text.bmp"), "not a picture at all"), "не содержит рисунка."},
        // a bitmap header without its pixels is found out while reading
        {write(QStringLiteral("cut.bmp"), QByteArray("BM") + QByteArray(10, '\0')), "не может быть загружен."},
        {hugeFile, "имеет размер 2400 × 300 точек."},
        {tinyFile, "имеет размер 10 × 10 точек."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Cleared for each case, so that the count of one below belongs to this file alone.
        messages.clear();
        picture = c.file;
        withEditor([&](TFormFace* editor) {
            choose(editor, 2, 3);
            QTest::mouseClick(editor->btnReplace, Qt::LeftButton);
        });
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message))) << messages[0].toStdString();
        // Record 11 is the portrait chosen for replacement, and it must keep its old bytes.
        EXPECT_EQ(record(11), original[10]);
        window.reset();
    }
}

TEST(MarvikEditorFolder, TheDefaultCopyIsFoundWhateverTheFolderWordsLetterCase)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QDir(base).mkpath(QStringLiteral("MARVIK"));
    // No copy exists yet, and the exact path is returned all the same.
    EXPECT_EQ(DefaultPortraitFolder(base, base + QStringLiteral("/MARVIK")),
              base + QStringLiteral("/MARVIK/DefDBCzFig"));
    // MARVIK and Marvik are two folders here, as on a file system that tells letter case apart;
    // only the second holds a copy.
    QDir(base).mkpath(QStringLiteral("Marvik/DefDBCzFig"));
    EXPECT_EQ(DefaultPortraitFolder(base, base + QStringLiteral("/MARVIK")),
              base + QStringLiteral("/Marvik/DefDBCzFig"));
    // With a copy in both folders the exact spelling comes first.
    QDir(base).mkpath(QStringLiteral("MARVIK/DefDBCzFig"));
    EXPECT_EQ(DefaultPortraitFolder(base, base + QStringLiteral("/MARVIK")),
              base + QStringLiteral("/MARVIK/DefDBCzFig"));
}
