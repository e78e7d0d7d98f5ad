// Shipped content of the shared tables: run flag, display settings, attribute groups, test
// descriptions, work places and, for a demo, a few subjects.

#include <QDate>
#include <array>

#include "Filler.h"
#include "db/Table.h"
#include "framework/core/TestCatalog.h"
#include "text/Colors.h"

namespace {

using TestCatalog::kTestCount;

QString displayName(int noTest) { return TestCatalog::row(noTest).displayName; }

// ---- display settings ---------------------------------------------------------------------

using text::clBlack;
using text::clBtnFace;
using text::clNavy;
using text::clTeal;
using text::clWhite;
using text::rgbColor;

// The member order is the order in which fontText writes the values, and both arial and
// typeIndicatorRecord fill the struct by position. A member moved or inserted here would silently
// shift their arguments.
struct FontSetting {
    QString name;
    int size = 0;
    bool bold = false;
    qint64 color = 0;
    qint64 bkColor = 0;
    int charset = 0;
    qint64 spare = 0;
};

// Fixes the face and the charset, so callers vary only the rest. Several records below use size,
// the colours or spare to carry numbers that have nothing to do with a font.
FontSetting arial(int size, bool bold, qint64 color, qint64 bkColor, qint64 spare = 0) {
    return {QStringLiteral("Arial"), size, bold, color, bkColor, 204, spare};
}

// The stored text form: every value followed by "|", the style as one character 1 + 2·bold.
QString fontText(const FontSetting& f) {
    // The style goes in as a character with code 1 or 3, not as a digit: bold 12 point Arial
    // starts with "Arial|12|", then the character U+0003, then "|". Seven values give seven bars,
    // the last one at the very end. The name is not escaped, so it must not contain a bar itself.
    return f.name + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|') +
           QChar(char16_t(1 + (f.bold ? 2 : 0))) + QLatin1Char('|') + QString::number(f.color) +
           QLatin1Char('|') + QString::number(f.bkColor) + QLatin1Char('|') +
           QString::number(f.charset) + QLatin1Char('|') + QString::number(f.spare) +
           QLatin1Char('|');
}

// One tblInit row in memory. The record functions below start from these defaults and change only
// what their test needs; fillDisplaySettings writes the result out.
struct DisplayRecord {
    qint64 clWnd = clBtnFace;
    qint64 clFrm = clBtnFace;
    // Depending on the test, the two sizes hold either a plain number or two 16-bit halves packed
    // into one value.
    qint64 txtSz = 0;
    qint64 btnSz = 0;
    // An unset font is stored as the text of an all-zero setting, which every reader parses.
    std::array<QString, 6> fonts;  // FntTxt, FntPrss, FntFree, FntSubTest, FntCom, FntType
    qint64 scr = 0;

    // An empty setting becomes "|0|", the character with code 1, then "|0|0|0|0|". A slot that no
    // record function touches therefore still has all seven values.
    DisplayRecord() { fonts.fill(fontText({})); }
    void set(int i, const FontSetting& f) { fonts[i] = fontText(f); }
};

// Indexes into DisplayRecord::fonts. The order must stay in step with kFontFields in
// fillDisplaySettings, or the fonts land in the wrong columns.
enum Font { Txt, Prss, Free, SubTest, Com, Type };

// The framework's standard look of a question screen.
DisplayRecord referenceRecord(qint64 btnSz, int textSize = 12, int answerSize = 10) {
    // SubTest, Com and Type keep the empty setting here; vocationalRecord and interpersonalRecord
    // call this function and then add the ones they use.
    DisplayRecord r;
    r.btnSz = btnSz;
    r.set(Txt, arial(textSize, false, clBlack, clBtnFace));
    r.set(Prss, arial(answerSize, true, clWhite, clTeal));
    r.set(Free, arial(answerSize, false, clBlack, clBtnFace));
    return r;
}

// The button caption width the framework starts with before any screen has measured one.
constexpr int kInitialButtonWidth = 33;

DisplayRecord factorFamilyRecord() {
    DisplayRecord r;
    // 41 * 65536 + 625 = 2687601. Both halves have to stay below 65536, or the width would spill
    // into the height.
    r.txtSz = (41 << 16) | 625;  // width in the low word, height in the high word
    r.btnSz = (25 << 16) | 625;
    r.scr = 10;  // mark boxes shown, question centred, answers left-aligned
    r.set(Txt, arial(12, true, clBlack, clBtnFace, 0));
    r.set(Prss, arial(10, true, clNavy, clBtnFace, 4));
    r.set(Free, arial(10, false, clBlack, clBtnFace, 3));
    // These three get a named Arial 9 setting in place of the constructor's empty-name text.
    for (int i : {SubTest, Com, Type}) r.set(i, arial(9, false, clBlack, clBlack));
    return r;
}

DisplayRecord typeIndicatorRecord() {
    DisplayRecord r;
    // Built with braces because arial() cannot set another face; the values follow the member
    // order of FontSetting.
    r.set(Type, {QStringLiteral("Impact"), 12, false, clTeal, clBtnFace, 204, 0});
    r.set(Txt, arial(10, false, clBlack, clBtnFace));
    r.set(Com, arial(10, false, clWhite, text::clGreen));
    r.set(Prss, arial(10, true, clBlack, clBtnFace));
    r.set(Free, arial(10, false, clBlack, clBtnFace));
    return r;
}

DisplayRecord vocationalRecord() {
    // Question text of 11 and answers of 9 instead of the default 12 and 10, then the three slots
    // that referenceRecord leaves empty.
    DisplayRecord r = referenceRecord(kInitialButtonWidth, 11, 9);
    r.set(SubTest, arial(18, true, clTeal, clBtnFace));
    r.set(Com, arial(10, true, clBlack, clBtnFace));
    r.set(Type, arial(14, true, clTeal, clBtnFace));
    return r;
}

// The colour test packs its card colours, pick count and seed into the record.
DisplayRecord colourTestRecord() {
    DisplayRecord r;
    r.clWnd = text::clWindow;
    r.clFrm = 0;  // seed: a new card order at every testing
    // In Txt, Prss and Free the colour, background and spare values are three separate colours
    // each, so spare is no padding here. Swapping arguments or slots would change the stored card
    // colours.
    r.set(Txt, arial(7, false, 0xD9D9D9, 0x701817, 0x187018));  // size = cards to pick
    r.set(Prss, arial(9, true, 0x003FED, 0x00BCFF, 0x604060));
    r.set(Free, arial(9, true, 0x18418A, 0x000000, 0x606060));
    for (int i : {SubTest, Com, Type}) r.set(i, arial(9, false, 0, 0));
    return r;
}

// Test 15 uses this row. The saxtel filler later finds it by NoFnt and writes that test's own
// defaults to it, so these values are only the starting state.
DisplayRecord characterTypeRecord() {
    DisplayRecord r;
    r.clFrm = 0xFF0000;
    r.btnSz = kInitialButtonWidth;
    r.set(Txt, arial(11, false, clBtnFace, clBtnFace));
    r.set(Prss, arial(10, true, clNavy, clBtnFace));
    r.set(Free, arial(10, false, clBlack, clBtnFace));
    r.set(SubTest, arial(12, true, clWhite, text::clGreen));
    r.set(Com, arial(12, true, clWhite, text::clMaroon));
    r.set(Type, arial(14, true, clTeal, clBtnFace));
    return r;
}

DisplayRecord readinessRecord() {
    // Free and Com are left at the empty setting, and both sizes are plain numbers rather than
    // packed halves.
    DisplayRecord r;
    r.txtSz = 166;
    r.btnSz = 62;
    r.set(Txt, arial(12, true, clBlack, clBtnFace));
    r.set(Prss, arial(9, false, clBlack, clWhite));
    r.set(SubTest, arial(10, true, clBlack, clBtnFace));
    r.set(Type, arial(12, true, clTeal, clBtnFace));
    return r;
}

DisplayRecord interpersonalRecord() {
    DisplayRecord r = referenceRecord(153, 11, 9);
    r.set(Com, arial(12, true, clBlack, clBtnFace));
    return r;
}

DisplayRecord motivationRecord() {
    DisplayRecord r;
    r.btnSz = 0x00120253;  // text width 595 in the low word, height 18 in the high word
    r.set(Prss, arial(11, true, clWhite, clTeal));
    r.set(Free, arial(11, true, clBlack, clBtnFace));
    return r;
}

// The stress battery keeps its screen colours in its own "|"-separated form, not a font text.
DisplayRecord batteryRecord(int itemsPerPage) {
    // Split by position: entries 0 to 3 go to Prss, entry 4 is the window colour, and entries 5 to
    // 8 go to Free.
    const std::array<qint64, 9> colours = {clWhite,
                                           0,
                                           clWhite,
                                           0,
                                           clWhite,
                                           rgbColor(0, 148, 148),
                                           rgbColor(225, 235, 235),
                                           rgbColor(0, 96, 235),
                                           rgbColor(225, 225, 215)};
    // Joins four colours starting at the given index, with a bar in front as well as after each
    // value, unlike fontText. The highest valid start is 5, which reads up to the last entry, 8.
    auto packed = [&](int from) {
        QString s = QStringLiteral("|");
        for (int i = from; i < from + 4; ++i) s += QString::number(colours[i]) + QLatin1Char('|');
        return s;
    };
    DisplayRecord r;
    r.clWnd = colours[4];
    // Holds a count instead of a colour: 4 for test 27, 3 for tests 28 and 29.
    r.clFrm = itemsPerPage;
    // Assigned directly because set() would run the value through fontText and store a font
    // setting instead.
    r.fonts[Prss] = packed(0);
    r.fonts[Free] = packed(5);
    return r;
}

DisplayRecord portraitTestRecord() {
    // The same setting goes into both Txt and Free. Its size member is an int, so a colour passed
    // there has to fit into one.
    const FontSetting screen =
        arial(text::clGray, false, text::clRed, clNavy, 100);  // size = screen colour
    const FontSetting instruction = arial(9, false, clBlack, clBtnFace, 0);
    DisplayRecord r;
    r.clWnd = 0;  // not marked for network tests
    r.clFrm = 0;
    r.set(Txt, screen);
    r.set(Free, screen);
    r.set(Prss, instruction);
    r.set(SubTest, instruction);
    return r;
}

// Chooses the record by test number. Numbers without a case, such as 10 to 13, get the reference
// look with a button width of 33.
DisplayRecord displayRecord(int noTest) {
    switch (noTest) {
        case 1:
        case 2:
        case 3:
        case 4:
            return factorFamilyRecord();
        case 5:
            return referenceRecord(97, 11, 9);
        case 6:
            return referenceRecord(99, 11, 9);
        case 7:
            return typeIndicatorRecord();
        case 8:
            return referenceRecord(0);  // its BtnSz holds the shell's network options
        case 9:
            return vocationalRecord();
        case 14:
            return colourTestRecord();
        case 15:
            return characterTypeRecord();
        case 19:
        case 20:
            return referenceRecord(57);
        case 22:
            return readinessRecord();
        case 24:
            return interpersonalRecord();
        case 26:
            return motivationRecord();
        case 27:
            return batteryRecord(4);
        case 28:
        case 29:
            return batteryRecord(3);
        case 30:
            return portraitTestRecord();
        default:
            return referenceRecord(kInitialButtonWidth);
    }
}

void fillDisplaySettings(const db::DatabasePtr& db) {
    // Column names in the order of enum Font; entry i receives fonts[i].
    static const char* const kFontFields[6] = {"FntTxt",     "FntPrss", "FntFree",
                                               "FntSubTest", "FntCom",  "FntType"};
    db::Table t(db, QStringLiteral("tblInit"));
    t.open();
    for (int n = 1; n <= kTestCount; ++n) {
        const DisplayRecord r = displayRecord(n);
        t.append();
        t.setValue(QStringLiteral("NoFnt"), n);
        t.setValue(QStringLiteral("clWnd"), r.clWnd);
        t.setValue(QStringLiteral("clFrm"), r.clFrm);
        t.setValue(QStringLiteral("TxtSz"), r.txtSz);
        t.setValue(QStringLiteral("BtnSz"), r.btnSz);
        for (int i = 0; i < 6; ++i) t.setValue(QString::fromLatin1(kFontFields[i]), r.fonts[i]);
        t.setValue(QStringLiteral("Scr"), r.scr);
        t.post();
    }
}

// ---- shell tables -------------------------------------------------------------------------

void fillRunFlag(const db::DatabasePtr& db) {
    db::Table t(db, QStringLiteral("tblRun"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Run"), false);
    t.post();
}

void fillAttributes(const db::DatabasePtr& db) {
    const QStringList captions = {
        QStringLiteral("Образование"),   QStringLiteral("Профессия"),
        QStringLiteral("Специальность"), QStringLiteral("Место работы"),
        QStringLiteral("Должность"),     QStringLiteral("Семейное положение"),
    };
    db::Table names(db, QStringLiteral("DPSName"));
    names.open();
    names.append();
    for (int k = 1; k <= 6; ++k) names.setValue(QStringLiteral("Fld%1").arg(k), captions[k - 1]);
    names.post();

    // Each attribute table starts with record 1, "not specified". The demo subjects put 1 in all
    // their Group fields, so that record has to exist under this number.
    for (int k = 1; k <= 6; ++k) {
        db::Table values(db, QStringLiteral("ProGroup%1").arg(k));
        values.open();
        values.append();
        values.setValue(QStringLiteral("NoPro"), 1);
        values.setValue(QStringLiteral("Prof"), QStringLiteral("не указано"));
        values.post();
    }
}

// The description record of each test (several tests of a family share one).
int descriptionRecord(int noTest) {
    // Indexed by test number minus 1, so noTest must lie in 1 to kTestCount. Tests 1 to 4 share
    // record 1, and tests 10 to 13, 23 and 25 share record 7. If kTestCount grows without a new
    // entry here, the array is padded with 0, which matches no record.
    static const std::array<int, kTestCount> records = {1, 1,  1, 1,  2,  3,  4,  5,  6,  7,  7,
                                                        7, 7,  8, 9,  10, 11, 12, 13, 14, 15, 16,
                                                        7, 17, 7, 18, 19, 20, 21, 22, 32};
    return records[noTest - 1];
}

void fillTestDescriptions(const db::DatabasePtr& db) {
    db::Table t(db, QStringLiteral("OOstrel"));
    t.open();
    // Goes through the records and gathers the names of the tests that map to each one. Record 1
    // lists four names joined by commas; records 23 to 31 belong to no test and get the "not used"
    // text, so the numbering from 1 to 32 has no gaps.
    for (int rec = 1; rec <= 32; ++rec) {
        QStringList family;
        for (int n = 1; n <= kTestCount; ++n)
            if (descriptionRecord(n) == rec) family << displayName(n);
        const QString text =
            family.isEmpty()
                ? QStringLiteral("(запись не используется)")
                : family.join(QStringLiteral(", ")) +
                      QStringLiteral("\r\nЗаглушка: описание теста не входит в поставку.");
        t.append();
        t.setValue(QStringLiteral("NoRec"), rec);
        t.setValue(QStringLiteral("Cont"), text);
        t.post();
    }
}

void fillWorkPlaces(const db::DatabasePtr& db) {
    db::Table t(db, QStringLiteral("TblPathWp"));
    t.open();
    // Creates all 32 places up front, blank and with user 0. Place numbers start at 1, so the
    // WPlace of 0 in the demo subjects matches none of them.
    for (int wp = 1; wp <= 32; ++wp) {
        t.append();
        t.setValue(QStringLiteral("NoWP"), wp);
        t.setValue(QStringLiteral("NoUser"), 0);
        t.setValue(QStringLiteral("PathWp"), QString());
        t.setValue(QStringLiteral("CompName"), QString());
        t.setValue(QStringLiteral("atrWp"), false);
        t.post();
    }
}

void fillDemoSubjects(const db::DatabasePtr& db) {
    // Names and sex are UTF-16 literals, which is why they are converted with fromUtf16 below.
    const struct {
        const char16_t* fio;
        const char16_t* sex;
        QDate bday;
    } subjects[] = {
        {u"Иванов Сергей Петрович", u"м", QDate(1985, 3, 14)},
        {u"Петрова Анна Викторовна", u"ж", QDate(1992, 11, 2)},
        {u"Смирнов Алексей Игоревич", u"м", QDate(2008, 6, 21)},
        {u"Кузнецова Мария Олеговна", u"ж", QDate(1978, 1, 30)},
        {u"Соколов Дмитрий Андреевич", u"м", QDate(2014, 9, 5)},
    };
    db::Table t(db, QStringLiteral("tblSubjects"));
    t.open();
    // The order of the rows matters: the demo results of other fillers are meant for the first,
    // second and third subject. Keep at least three entries, and add new ones at the end.
    for (const auto& s : subjects) {
        t.append();
        t.setValue(QStringLiteral("FIO"), QString::fromUtf16(s.fio));
        t.setValue(QStringLiteral("Sex"), QString::fromUtf16(s.sex));
        t.setValue(QStringLiteral("BDay"), s.bday);
        for (int k = 1; k <= 6; ++k) t.setValue(QStringLiteral("Group%1").arg(k), 1);
        t.setValue(QStringLiteral("Test"), QString(64, QLatin1Char('0')));
        t.setValue(QStringLiteral("PssWrd"), QString());
        t.setValue(QStringLiteral("WPlace"), 0);
        t.setValue(QStringLiteral("NetAccept"), false);
        t.setValue(QStringLiteral("Note"), QStringLiteral("Демонстрационная карточка"));
        t.post();
    }
}

void fillShared(setup::Context& ctx) {
    fillRunFlag(ctx.db);
    fillDisplaySettings(ctx.db);
    fillAttributes(ctx.db);
    fillTestDescriptions(ctx.db);
    fillWorkPlaces(ctx.db);
    // Subjects are created only for a demo, the same condition under which the other fillers add
    // their demo results.
    if (ctx.demo) fillDemoSubjects(ctx.db);
}

}  // namespace

// This filler has to run before the saxtel one, which returns without writing its display settings
// when the tblInit row is absent, and before any filler that adds results for the demo subjects.
OSTREL_SETUP_FILLER(shared, 0, fillShared);
