#include "framework/core/UnitTextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/FrameworkFixture.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/windows/UnitTextFileWindows.h"
#include "text/Codepage.h"
#include "ui/Progress.h"

using namespace UnitC0mm0n;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers each save dialog with the next name (and filter index, 1-based); an empty name
// cancels the dialog.
struct SaveDialogAnswers {
    explicit SaveDialogAnswers(QList<QPair<QString, int>> names)
        : watcher([this, names](QWidget* w) mutable {
              auto* dlg = qobject_cast<QFileDialog*>(w);
              if (!dlg) return;
              ++shown;
              filterShown = dlg->nameFilters().indexOf(dlg->selectedNameFilter()) + 1;
              filterNames = dlg->nameFilters();
              const auto next = names.isEmpty() ? QPair<QString, int>{} : names.takeFirst();
              if (next.first.isEmpty()) {
                  dlg->reject();
                  return;
              }
              dlg->selectNameFilter(dlg->nameFilters().value(next.second - 1));
              testsupport::answerFileDialog(dlg, next.first);
          }) {}
    int shown = 0;
    int filterShown = 0;
    QStringList filterNames;
    testsupport::ModalWatcher watcher;
};

}  // namespace

TEST(ExportFieldText, SeparatorsAndLineBreaksBecomeBlanks) {
    const struct {
        QString in, out;
    } cases[] = {
        {u"Иванов~Иван~Иванович"_qs, u"Иванов Иван Иванович"_qs},
        {u"строка\r\nвторая\nтретья"_qs, u"строка  вторая третья"_qs},
        {QString(), u" "_qs},
        {u"~"_qs, u" "_qs},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportField(c.in), c.out) << c.in.toStdString();
    // With a separator of the user's choice that one goes, and a tilde is ordinary text.
    EXPECT_EQ(ExportField(u"Иванов;Иван~И.\nП."_qs, u';'), u"Иванов Иван~И. П."_qs);
    EXPECT_EQ(ExportField(QString(), u'\t'), u" "_qs);
}

class TextFileTest : public FrameworkFixture {};

// Lines reach the file in code page 1251 with CR LF only on commit; a cancelled or failed
// writer leaves an existing file as it was and creates none.
TEST_F(TextFileTest, WriterBytesCommitAndCancel) {
    const QString path = base + u"/a.txt"_qs;
    {
        TextFileWriter out(path);
        ASSERT_TRUE(out.open());
        out.line(u"Шкалы\tDo"_qs);
        out.line();
        out.line(u"о"_qs);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(out.lineCount(), 3);
        ASSERT_TRUE(out.commit());
    }
    EXPECT_EQ(readFile(path), QByteArray("\xd8\xea\xe0\xeb\xfb\tDo\r\n\r\n\xee\r\n"));
    {
        TextFileWriter out(path);
        ASSERT_TRUE(out.open());
        out.line(u"другое"_qs);
        out.cancel();
    }
    EXPECT_EQ(readFile(path), QByteArray("\xd8\xea\xe0\xeb\xfb\tDo\r\n\r\n\xee\r\n"));
    EXPECT_EQ(QDir(base).entryList({u"a.txt*"_qs}, QDir::Files | QDir::Hidden).size(), 1);

    TextFileWriter bad(base + u"/no/such/folder/b.txt"_qs);
    EXPECT_FALSE(bad.open());
}

// The save dialog adds the chosen filter's extension, asks before overwriting (No asks again,
// Cancel gives up), and nothing to write leaves the file untouched with the caller's message.
TEST_F(TextFileTest, SaveDialogOverwriteAndNothingToWrite) {
    QWidget owner;
    owner.show();
    const QString filters = u"Jandor-files|*.jandor|Text|*.txt"_qs;
    const auto produce = [](TextFileWriter& out) {
        out.line(u"x"_qs);
        return TextContent::Written;
    };
    {
        SaveDialogAnswers dlg({{base + u"/r"_qs, 2}});
        EXPECT_TRUE(WriteTextFile(&owner, filters, 2, produce));
        EXPECT_EQ(dlg.filterShown, 2);
    }
    EXPECT_EQ(readFile(base + u"/r.txt"_qs), QByteArray("x\r\n"));
    {
        SaveDialogAnswers dlg({{base + u"/e"_qs, 1}});
        EXPECT_TRUE(WriteTextFile(&owner, filters, 1, produce));
        EXPECT_EQ(dlg.filterShown, 1);
    }
    EXPECT_TRUE(QFile::exists(base + u"/e.jandor"_qs));
    // A filter for all files adds no extension. The programs' English type names are shown
    // in Russian, their own words as given.
    {
        SaveDialogAnswers dlg({{base + u"/plain"_qs, 3}});
        EXPECT_TRUE(WriteTextFile(&owner, filters + u"|All|*.*"_qs, 1, produce));
        EXPECT_EQ(dlg.filterNames, (QStringList{u"Jandor-files (*.jandor)"_qs, u"Текст (*.txt)"_qs,
                                                u"Все файлы (*.*)"_qs}));
    }
    {
        SaveDialogAnswers dlg({{QString(), 0}});
        EXPECT_FALSE(WriteTextFile(&owner, u"Text files|*.txt|Fraskel files|*.ctl|Word files|*.doc|TextFiles|*.txt"_qs,
                                   1, produce));
        EXPECT_EQ(dlg.filterNames,
                  (QStringList{u"Текстовые файлы (*.txt)"_qs, u"Файлы Fraskel (*.ctl)"_qs,
                               u"Документы (*.doc)"_qs, u"Текстовые файлы (*.txt)"_qs}));
    }
    EXPECT_TRUE(QFile::exists(base + u"/plain"_qs));

    // Existing file: No, then another name.
    writeBytes(base + u"/old.txt"_qs, "old");
    answer = QMessageBox::No;
    {
        SaveDialogAnswers dlg({{base + u"/old.txt"_qs, 2}, {base + u"/new.txt"_qs, 2}});
        EXPECT_TRUE(WriteTextFile(&owner, filters, 2, produce));
        EXPECT_EQ(dlg.shown, 2);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], u"Файл "_qs + base + u"/old.txt уже существует!\r\nПерезаписать ?"_qs);
    EXPECT_EQ(readFile(base + u"/old.txt"_qs), QByteArray("old"));
    EXPECT_EQ(readFile(base + u"/new.txt"_qs), QByteArray("x\r\n"));

    // Cancel on the question and Cancel in the dialog write nothing.
    answer = QMessageBox::Cancel;
    {
        SaveDialogAnswers dlg({{base + u"/old.txt"_qs, 2}});
        EXPECT_FALSE(WriteTextFile(&owner, filters, 2, produce));
    }
    {
        SaveDialogAnswers dlg({{QString(), 0}});
        EXPECT_FALSE(WriteTextFile(&owner, filters, 2, produce));
        EXPECT_EQ(dlg.shown, 1);
    }
    EXPECT_EQ(readFile(base + u"/old.txt"_qs), QByteArray("old"));

    // Nothing to write: an existing file keeps its bytes, a new one is not created.
    answer = QMessageBox::Yes;
    messages.clear();
    const auto nothing = [](TextFileWriter&) { return TextContent::Nothing; };
    {
        SaveDialogAnswers dlg({{base + u"/old.txt"_qs, 2}, {base + u"/none.txt"_qs, 2}});
        EXPECT_FALSE(WriteTextFile(&owner, filters, 2, nothing, u"Пусто"_qs));
        EXPECT_FALSE(WriteTextFile(&owner, filters, 2, nothing, u"Пусто"_qs));
    }
    EXPECT_EQ(readFile(base + u"/old.txt"_qs), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(base + u"/none.txt"_qs));
    EXPECT_EQ(messages.count(u"Пусто"_qs), 2);

    messages.clear();
    {
        SaveDialogAnswers dlg({{base + u"/no/such/x.txt"_qs, 2}});
        EXPECT_FALSE(WriteTextFile(&owner, filters, 2, produce));
    }
    EXPECT_EQ(messages, QStringList{u"Ошибка открытия файла"_qs});
}

// A program's own rule: every name not ending exactly in the forced extension gets it, the
// dialog opens on the proposed name, and "*.*" adds no extension of its own.
TEST_F(TextFileTest, SaveNameRuleOfAProgram) {
    QWidget owner;
    owner.show();
    SaveNameRule rule;
    rule.proposed = base + u"/last.txt"_qs;
    rule.forcedExtension = u"txt"_qs;
    rule.overwriteQuestion = u"Файл %1 уже существует! Перезаписать ?"_qs;
    const QString filters = u"Текстовые файлы|*.txt|Все файлы|*.*"_qs;
    QString proposedShown;
    {
        testsupport::ModalWatcher watcher([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) return;
            proposedShown = dlg->findChild<QLineEdit*>()->text();
            testsupport::answerFileDialog(dlg, base + u"/a.TXT"_qs);
        });
        EXPECT_EQ(AskSaveFileName(&owner, filters, 1, rule), base + u"/a.TXT.txt"_qs);
    }
    EXPECT_EQ(proposedShown, u"last.txt"_qs);

    writeBytes(base + u"/b"_qs, "b");
    answer = QMessageBox::Cancel;
    {
        SaveDialogAnswers dlg({{base + u"/b"_qs, 2}});
        EXPECT_EQ(AskSaveFileName(&owner, filters, 2), QString());
    }
    EXPECT_EQ(messages.value(0), u"Файл "_qs + base + u"/b уже существует!\r\nПерезаписать ?"_qs);
    writeBytes(base + u"/c.txt"_qs, "c");
    messages.clear();
    {
        SaveDialogAnswers dlg({{base + u"/c"_qs, 1}});
        EXPECT_EQ(AskSaveFileName(&owner, filters, 1, rule), QString());
    }
    EXPECT_EQ(messages.value(0), u"Файл "_qs + base + u"/c.txt уже существует! Перезаписать ?"_qs);
}

// The sample follows the card index's filter and order, and the result table's own filter;
// only restricts it to the subjects named. The window's tables do not move.
TEST_F(TextFileTest, CardSampleFollowsFilterOrderAndSelection) {
    const QVector<int> ids = addSubjects({u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs});
    {
        db::Table rows(db, u"JandorRslt"_qs);
        rows.open();
        for (auto [sbj, summ] : {std::pair{ids[0], 10}, {ids[2], 20}, {ids[0], 30}, {ids[3], 0}}) {
            rows.append();
            rows.setValue(u"NoSubject"_qs, sbj);
            rows.setValue(u"Summ"_qs, summ);
            rows.post();
        }
    }
    db::Table sbj(db, u"tblSubjects"_qs);
    sbj.open();
    db::Table rslt(db, u"JandorRslt"_qs);
    rslt.open();
    rslt.setMasterLink(&sbj, {u"NoSbj"_qs}, {u"NoSubject"_qs});
    sbj.setFilter(u"(StrComm=0)"_qs);  // subjects 1 and 3
    sbj.setFiltered(true);
    sbj.last();
    const qint64 key = sbj.currentKey();

    auto sample = ReadCardSample(sbj, {u"FIO"_qs}, rslt, {u"Summ"_qs});
    ASSERT_EQ(sample.size(), 2);
    EXPECT_EQ(sample[0].card, (QVariantList{u"Испытуемый 1"_qs}));
    ASSERT_EQ(sample[0].rows.size(), 2);
    EXPECT_EQ(sample[0].rows[0][0].toInt(), 10);
    EXPECT_EQ(sample[0].rows[1][0].toInt(), 30);
    EXPECT_EQ(sample[1].rows.size(), 1);
    EXPECT_EQ(sbj.currentKey(), key);

    rslt.setFilter(u"Summ>=20"_qs);
    rslt.setFiltered(true);
    const QVector<int> only{ids[0]};
    sample = ReadCardSample(sbj, {u"FIO"_qs}, rslt, {u"Summ"_qs}, &only);
    ASSERT_EQ(sample.size(), 1);
    ASSERT_EQ(sample[0].rows.size(), 1);
    EXPECT_EQ(sample[0].rows[0][0].toInt(), 30);

    // A selection longer than a filter list is picked from the view.
    QVector<int> many{ids[0]};
    for (int n = 1000; n < 1400; ++n) many << n;
    sample = ReadCardSample(sbj, {u"FIO"_qs}, rslt, {u"Summ"_qs}, &many);
    ASSERT_EQ(sample.size(), 1);
    EXPECT_EQ(sample[0].card, (QVariantList{u"Испытуемый 1"_qs}));

    const QVector<int> none;
    EXPECT_TRUE(ReadCardSample(sbj, {u"FIO"_qs}, rslt, {u"Summ"_qs}, &none).isEmpty());
}

// A sample larger than one read-ahead batch comes whole and in order, each subject with its own
// rows; a walk can stop early; the count of subjects with rows needs no rows read.
TEST_F(TextFileTest, StreamedSampleSpansBatches) {
    constexpr int kSubjects = 1300;
    {
        db::Table w(db, u"tblSubjects"_qs);
        w.open();
        db::Table r(db, u"JandorRslt"_qs);
        r.open();
        db->beginTransaction();
        for (int i = 1; i <= kSubjects; ++i) {
            w.append();
            w.setValue(u"FIO"_qs, QStringLiteral("Испытуемый %1").arg(i, 4, 10, QLatin1Char('0')));
            w.post();
            // Every third subject has no row; the others have i % 4 + 1 rows.
            if (i % 3 == 0) continue;
            for (int k = 0; k <= i % 4; ++k) {
                r.append();
                r.setValue(u"NoSubject"_qs, w.currentKey());
                r.setValue(u"Summ"_qs, k);
                r.post();
            }
        }
        db->commit();
    }
    db::Table sbj(db, u"tblSubjects"_qs);
    sbj.open();
    db::Table rslt(db, u"JandorRslt"_qs);
    rslt.open();

    int seen = 0, withRows = 0;
    bool inOrder = true;
    ForEachCardSample(sbj, {u"FIO"_qs}, rslt, {u"Summ"_qs}, nullptr, [&](const SampleSubject& s) {
        ++seen;
        const int i = s.card[0].toString().section(QLatin1Char(' '), 1).toInt();
        inOrder = inOrder && i == seen;
        const int rows = i % 3 == 0 ? 0 : i % 4 + 1;
        EXPECT_EQ(s.rows.size(), rows) << i;
        for (int k = 0; k < s.rows.size(); ++k) EXPECT_EQ(s.rows[k][0].toInt(), k);
        withRows += rows ? 1 : 0;
        return true;
    });
    EXPECT_EQ(seen, kSubjects);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(CountSampleWithRows(sbj, rslt, nullptr), withRows);
    const CardSample opened = OpenCardSample(sbj, {u"FIO"_qs}, rslt, {u"Summ"_qs});
    EXPECT_EQ(opened.withRows, withRows);
    EXPECT_EQ(opened.subjects, kSubjects);

    seen = 0;
    opened.walk([&](const SampleSubject&) { return ++seen < 600; });
    EXPECT_EQ(seen, 600);

    // A selection past the filter-list length: just those subjects, counted the same way.
    QVector<int> picked;
    for (int n = 3; n <= 900; n += 3) picked << n;  // none of them has rows
    picked << 1 << 2;
    EXPECT_EQ(CountSampleWithRows(sbj, rslt, &picked), 2);
    EXPECT_EQ(OpenCardSample(sbj, {}, rslt, {}, &picked).subjects, picked.size());
    seen = 0;
    ForEachCardSample(sbj, {u"FIO"_qs}, rslt, {u"Summ"_qs}, &picked, [&](const SampleSubject&) {
        ++seen;
        return true;
    });
    EXPECT_EQ(seen, picked.size());
}

// A long export reports the subjects written in steps; "Отмена" there drops the file: a new one
// is not created, an existing one keeps its bytes, and no error is shown.
TEST_F(TextFileTest, ExportStepsAndCancel) {
    QWidget owner;
    owner.show();
    QVector<SampleSubject> subjects(300);
    for (int i = 0; i < subjects.size(); ++i) {
        subjects[i].card = {i + 1, u"Испытуемый"_qs};
        subjects[i].rows = {{i + 1, QDate(2020, 1, 1), 5}};
    }
    const CardSample sample = CardSampleOf(subjects);
    const auto produce = [&](TextFileWriter& out) {
        return WriteCardExport(sample, u"TestExport"_qs, ExportRowStart, out);
    };
    QVector<int> steps;
    ui::setProgressHook([&](const QString& label, int done) {
        EXPECT_EQ(label, u"Запись файла..."_qs);
        steps << done;
        return false;
    });
    {
        SaveDialogAnswers dlg({{base + u"/all.txt"_qs, 1}});
        EXPECT_TRUE(WriteTextFile(&owner, u"Text|*.txt"_qs, 1, produce));
    }
    EXPECT_EQ(steps, (QVector<int>{128, 256, 300}));
    EXPECT_TRUE(readFile(base + u"/all.txt"_qs).startsWith("TestExport 300\r\n"));

    writeBytes(base + u"/old.txt"_qs, "old");
    answer = QMessageBox::Yes;
    messages.clear();
    for (const QString& name : {u"old.txt"_qs, u"new.txt"_qs}) {
        steps.clear();
        ui::setProgressHook([&](const QString&, int done) {
            steps << done;
            return done >= 256;
        });
        SaveDialogAnswers dlg({{base + u"/"_qs + name, 1}});
        EXPECT_FALSE(WriteTextFile(&owner, u"Text|*.txt"_qs, 1, produce));
        EXPECT_EQ(steps, (QVector<int>{128, 256}));
    }
    ui::setProgressHook({});
    EXPECT_EQ(readFile(base + u"/old.txt"_qs), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(base + u"/new.txt"_qs));
    EXPECT_EQ(messages.size(), 1);  // the overwrite question only
}

// The card lines an export reads straight from the database come out byte for byte as those
// made from the cards' values: separators and line breaks blanked, an empty or null field as a
// blank, characters outside the code page as '?', dates as dd.mm.yyyy (an unreadable stored
// date as a blank, a year below 1000 in four digits), the count of rows after the number.
TEST_F(TextFileTest, ExportLinesFromTheDatabaseAsFromValues) {
    db->executeScript(uR"(
CREATE TABLE ExpSbj (NoSbj INTEGER PRIMARY KEY AUTOINCREMENT, FIO TEXT, Sex TEXT, BDay DATE,
  Group1 INTEGER, Note TEXT, Test TEXT);
CREATE TABLE ExpRslt ("NoT" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER, Date DATE,
  Summ INTEGER);
INSERT INTO ExpSbj (FIO, Sex, BDay, Group1, Note, Test) VALUES
  ('Ёлкин~Пётр' || char(13, 10) || 'Иванович', 'м', '1980-03-15', NULL, '', '0*0'),
  ('Smith α 日本', NULL, NULL, 7, 'примечание', NULL),
  ('Без результатов', 'ж', '1990-01-01', 1, 'нет', '0'),
  ('Дата не по форме', 'ж', '1980-3-5', 2, 'a~b', '00'),
  ('Давний', 'м', '0999-01-01', 3, char(10), '*');
INSERT INTO ExpRslt (NoSubject, Date, Summ) VALUES
  (1, '2005-02-01', 10), (2, NULL, 20), (1, '2006-12-31', 30), (4, '2007-07-07', 0),
  (5, '2008-08-08', 5);
)"_qs);
    db::Table sbj(db, u"ExpSbj"_qs);
    sbj.open();
    db::Table rslt(db, u"ExpRslt"_qs);
    rslt.open();
    const QStringList card = {u"NoSbj"_qs, u"FIO"_qs, u"Sex"_qs, u"BDay"_qs, u"Group1"_qs, u"Note"_qs, u"Test"_qs};
    const QStringList row = {u"NoT"_qs, u"Date"_qs, u"Summ"_qs};
    const auto exported = [&](const CardSample& sample, const QString& name) {
        TextFileWriter out(base + u"/"_qs + name);
        EXPECT_TRUE(out.open());
        EXPECT_EQ(WriteCardExport(sample, u"TestExport"_qs, ExportRowStart, out), TextContent::Written);
        EXPECT_TRUE(out.commit());
        return readFile(base + u"/"_qs + name);
    };
    const QByteArray fromDatabase = exported(OpenCardSample(sbj, card, rslt, row), u"db.txt"_qs);
    const QByteArray fromValues = exported(CardSampleOf(ReadCardSample(sbj, card, rslt, row)), u"values.txt"_qs);
    const QByteArray expected = text::toCp1251(
        u"TestExport 4\r\n"
        "1~2~Ёлкин Пётр  Иванович~м~15.03.1980~ ~ ~0*0\r\n"
        "1~01.02.2005~10\r\n"
        "3~31.12.2006~30\r\n"
        "2~1~Smith ? ??~ ~ ~7~примечание~ \r\n"
        "2~ ~20\r\n"
        "4~1~Дата не по форме~ж~ ~2~a b~00\r\n"
        "4~07.07.2007~0\r\n"
        "5~1~Давний~м~01.01.0999~3~ ~*\r\n"
        "5~08.08.2008~5\r\n"_qs);
    EXPECT_EQ(fromDatabase, expected);
    EXPECT_EQ(fromValues, expected);
}
