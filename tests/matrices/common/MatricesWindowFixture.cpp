/*
 * Gives every matrices window test a throwaway folder holding a real database, and stands in for
 * the person at the keyboard. SetUp runs the schema scripts, seeds the rows the windows read,
 * makes the folder current and routes message boxes to a handler that records their text and
 * answers them. Tests then add subjects and result rows through the helpers, which open their own
 * table each time and so read what is stored. Blocking windows are served by ModalScript, whose
 * timer hands each new modal window to the next queued step. TearDown undoes the process-wide
 * changes before the folder goes.
 */
#include "MatricesWindowFixture.h"

#include <algorithm>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitslct.h"
#include "framework/windows/Unitinstr.h"

namespace matrices {

ModalScript::ModalScript() {
    // A window that is already modal counts as handled, so the script waits for the next one.
    last_ = QApplication::activeModalWidget();
    timer_.setInterval(10);
    // A modal window holds its caller in a nested event loop; the timer still fires there, so a
    // step can act while the call under test has not returned.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        // The poll sees the same window again every 10 ms; comparing with last_ lets it use up one
        // step, not several.
        if (!w || w == last_ || !w->isVisible()) return;
        // The instruction before the items is read and closed by any key.
        if (qobject_cast<UnitC0mm0n::TFormInstr*>(w)) {
            ++instructions_;
            // An instruction takes no step from the queue and is not counted in handled().
            QTest::keyClick(w, Qt::Key_Space);
            return;
        }
        if (steps_.empty()) return;
        last_ = w;
        ++handled_;
        // The step leaves the queue before it runs, so done() is already true while the last step
        // is still working.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(w);
    });
    timer_.start();
}

void MatricesWindowTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    base = dir.path();
    const QString folder = QDir(base).filePath(QString::fromLatin1(db::kAliasFolder));
    QDir().mkpath(folder);
    QDir().mkpath(QDir(base).filePath(QStringLiteral("Ulbrek")));
    database = db::Database::openFolder(folder, true);
    // SCHEMA_DIR has to be a string literal set by the build, because it is joined to "/" at
    // compile time.
    for (const char* name : {"shell.sql", "framework.sql", "matrices.sql"}) {
        QFile schema(QStringLiteral(SCHEMA_DIR "/") + QLatin1String(name));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly)) << name;
        database->executeScript(QString::fromUtf8(schema.readAll()));
    }
    // The seed rows go in together and are committed before a test opens a window on the same
    // folder.
    db::Transaction tx(*database);
    db::Table run(database, QStringLiteral("tblRun"));
    run.open();
    run.append();
    run.setValue(QStringLiteral("Run"), true);
    run.post();
    db::Table names(database, QStringLiteral("DPSName"));
    names.open();
    names.append();
    names.setValue(QStringLiteral("Fld1"), QStringLiteral("Образование"));
    names.post();
    db::Table keys(database, QString::fromLatin1(kKeyTable));
    keys.open();
    for (int n = 1; n <= 5; ++n) {
        keys.append();
        keys.setValue(QStringLiteral("NoTest"), quilmarVariant(n).noTest);
        keys.setValue(QStringLiteral("AnswerKey"), QString::fromLatin1(keyOf(quilmarVariant(n))));
        keys.post();
    }
    keys.append();
    keys.setValue(QStringLiteral("NoTest"), 10);
    keys.setValue(QStringLiteral("AnswerKey"), QString::fromLatin1(keyOf(quildenVariant())));
    keys.post();
    tx.commit();

    // The operator password file; answerSaveDialog types the same text, so the two must change
    // together.
    QFile pw(QDir(base).filePath(QStringLiteral("PssWrd")));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write("1");
    pw.close();

    QDir::setCurrent(base);
    messages.clear();
    ui::setMessageHandler([this](const ui::MessageRequest& r) {
        messages.append(r.text);
        // Queued answers are used in order. With none left, a question offering Yes gets Yes and
        // other messages get Ok, so a test queues an answer just to refuse.
        if (!answers.empty()) {
            const ui::Button b = answers.front();
            answers.pop_front();
            return b;
        }
        return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    // A global that outlives a test, so it is reset here.
    UnitC0mm0n::FilterOn = false;
}

void MatricesWindowTest::TearDown() {
    // The handler captures this fixture and must not outlive it. Leaving the folder as well lets
    // dir delete it on platforms that refuse to remove the current directory.
    ui::setMessageHandler({});
    QDir::setCurrent(QDir::tempPath());
}

QByteArray MatricesWindowTest::keyOf(const Variant& v) {
    QByteArray key;
    // With six pieces, item 5 gets '6' and item 6 wraps round to '1', so the digit stays within
    // the item's pieces. Item k sits at index k - 1.
    for (int k = 1; k <= v.itemCount; ++k)
        key += char('1' + k % pieceLayout(v, k).pieces());
    return key;
}

int MatricesWindowTest::addSubject(const QString& fio) {
    db::Table s(database, QStringLiteral("tblSubjects"));
    s.open();
    s.append();
    s.setValue(QStringLiteral("FIO"), fio);
    s.setValue(QStringLiteral("Sex"), QStringLiteral("м"));
    s.setValue(QStringLiteral("BDay"), QDate(2000, 3, 15));
    // One mark per test number, all unset: test number n has its mark at index n - 1.
    s.setValue(QStringLiteral("Test"), QString(64, QLatin1Char('0')));
    s.setValue(QStringLiteral("Group1"), 1);
    s.post();
    return int(s.currentKey());
}

void MatricesWindowTest::addRow(const Variant& v, int noSbj, const RowImage& row) {
    // The age at testing as a save stores it: showing a row never writes it.
    db::Table s(database, QStringLiteral("tblSubjects"));
    s.open();
    const int age = s.locate(QStringLiteral("NoSbj"), noSbj)
                        ? UnitC0mm0n::CalcAgeMonths(s.asDate(QStringLiteral("BDay")), QDate(2024, 5, 20))
                        : 0;
    db::Table t(database, v.resultTable());
    t.open();
    t.append();
    t.setValue(QStringLiteral("NoSubject"), noSbj);
    t.setValue(QStringLiteral("Date"), QDate(2024, 5, 20));
    // An unknown subject gives age 0, and a negative age is stored as 0 too.
    t.setValue(QStringLiteral("Age"), std::max(age, 0));
    t.setBytes(QStringLiteral("Resp"), row.resp);
    t.setValue(QStringLiteral("Summ"), row.summ);
    t.setValue(QStringLiteral("Cmplt"), row.cmplt);
    t.setBytes(QStringLiteral("Scales"), row.scales);
    t.setValue(QStringLiteral("TmLmt"), row.tmLmt);
    t.setValue(QStringLiteral("Rslt"), row.rslt);
    t.setValue(QStringLiteral("Time"), row.time);
    t.setBytes(QStringLiteral("TmRspn"), row.tmRspn);
    t.setValue(QStringLiteral("Optns"), qint64(row.optns));
    t.post();
}

void MatricesWindowTest::addFigures(const Variant& v, int count, const QColor& colour) {
    QImage image(kPictureSize, kPictureSize, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded once, in memory, and the same bytes are stored under each number.
    image.save(&buffer, "PNG");
    db::Table figs(database, v.figTable());
    figs.open();
    for (int k = 1; k <= count; ++k) {
        figs.append();
        figs.setValue(QStringLiteral("nofig"), k);
        figs.setBytes(QStringLiteral("Figure"), png);
        figs.post();
    }
}

bool MatricesWindowTest::runFlag() {
    db::Table run(database, QStringLiteral("tblRun"));
    run.open();
    return run.asBool(QStringLiteral("Run"));
}

// Expects a number that addSubject returned.
QString MatricesWindowTest::status(int noSbj) {
    db::Table s(database, QStringLiteral("tblSubjects"));
    s.open();
    s.locate(QStringLiteral("NoSbj"), noSbj);
    return s.asString(QStringLiteral("Test"));
}

// Counts the rows of all subjects together; with several subjects in the table a filter is needed.
int MatricesWindowTest::rowCount(const Variant& v) {
    db::Table t(database, v.resultTable());
    t.open();
    return t.recordCount();
}

RowImage rightRow(const Variant& v, const QByteArray& key, int answered) {
    Testing t(v);
    t.setAnswerKey(key);
    t.packOptns();
    for (int k = 1; k <= answered; ++k) {
        // Answers are indexed from 0 but seconds from 1, so both lines mean item k. The key must
        // have at least `answered` characters.
        t.itemAnswers[k - 1] = key.at(k - 1);
        t.itemSeconds[k] = 5;
    }
    // A form in two sets has each set scored before the row is built from the testing.
    if (t.twoSets()) {
        t.scoreSet(1);
        t.scoreSet(2);
    }
    RowImage row = t.newRow(false);
    t.complete(row);
    return row;
}

void answerSaveDialog(QWidget* dialog, int choice) {
    auto* d = qobject_cast<UnitC0mm0n::TFormslct*>(dialog);
    ASSERT_NE(d, nullptr) << "the results-saving dialog";
    // Discarding needs no password, so it leaves before the fields below are touched.
    if (choice == 2) {
        d->btnNotSave->click();
        return;
    }
    d->EditPW->setText(QStringLiteral("1"));
    d->BtnExit->click();
    // The choice doubles as the button id in the group, so 0 and 1 are the values that reach this
    // line.
    d->RgSaveGroup->button(choice)->setChecked(true);
    d->btnOk->click();
}

}  // namespace matrices
