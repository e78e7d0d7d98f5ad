/*
 * Holds the fixed list of tests and answers questions about one test by its number. The literals
 * in kEntries are turned into Row objects once, on first use, and find is the checked way to a
 * row, used by the other lookups here. For an unknown number they give an empty value or null
 * rather than fail. programPath joins the catalogue with the disk, matching names without regard
 * to case. The UnitC0mm0n views at the end offer the same rows through array-style indexing.
 */
#include "TestCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace TestCatalog {

namespace {

// One line per test, in NoTest order. Spelled exactly as the programs store and show them:
// blanks belong to some abbreviations, and Cyrillic and Latin look-alike letters are mixed in
// some entries. The abbreviations stand in one string, '|' between them.
struct Entry {
    // Numbers run from 1 without gaps, because a row is found by its position and not by a search.
    int noTest;
    const char16_t *displayName, *programName, *folderWord, *resultTable;
    // Above 0 where tests share one result table: 27, 28 and 29 all use ptsdRslt and are told
    // apart by 4, 9 and 11.
    int noExp;
    const char16_t *helpFile, *instrPrefix;
    // May be smaller than the number of abbreviations: test 1 has 12 scales but 16 abbreviations,
    // the last four being F1 to F4.
    int scaleCount;
    const char16_t* abbreviations;
};

// clang-format off
const Entry kEntries[] = {
    // NoTest, shown as, program, folder, result table, NoExp, help, instructions, scales, abbreviations
    {1, u"Кеттелл CPQ", u"Pellum", u"Fraskel", u"catCPQRslt", 0, u"Cathelp", u"catCPQ", 12, u"A|B|C|D|E|F|G|H|I|O|Q3|Q4|F1|F2|F3|F4"},
    {2, u"Кеттелл HSPQ", u"Pellum", u"Fraskel", u"catHSPQRslt", 0, u"Cathelp", u"catHSPQ", 14, u"A|B|C|D|E|F|G|H|I|J|O|Q2|Q3|Q4|F1|F2|F3|F4"},
    {3, u"Кеттелл 16PF A", u"Telsor", u"Fraskel", u"catAARslt", 0, u"Cathelp", u"telsor", 20, u"A|B|C|E|F|G|H|I|L|M|N|O|Q1|Q2|Q3|Q4|F1|F2|F3|F4"},
    {4, u"Кеттелл 16PF B", u"Telsor", u"Fraskel", u"catBBRslt", 0, u"Cathelp", u"telsor", 20, u"A|B|C|E|F|G|H|I|L|M|N|O|Q1|Q2|Q3|Q4|F1|F2|F3|F4"},
    {5, u"Айзенк", u"Tormic", u"Tormic", u"EysTblRslt", 0, u"EysHelp", u"Eys", 13, u"E1|E2|E3|N1|N2|N3|P1|P2|P3|L|ИЭ|УН|ОП"},
    {6, u"ОП Белла", u"Orvath", u"Orvath", u"OrvathtblRslt", 0, u"OrvathHelp", u"Orvath", 6, u"Сем|Здо|Суб|Эмо|Вра|Муж"},
    {7, u"16ТЛ", u"Dunvale", u"Drevel", u"MyBrtblRslt", 0, u"MYBRHELP", u"Drevel", 12, u"E|I|S|N|T|F|J|P|Тp|Tm|FF|SF"},
    {8, u"КОТ", u"Yelbin", u"YELBIN", u"YELBINRslt", 0, u"YelbinHelp", u"YELBIN", 8, u"ОА|ГИ|СТ|ЯГ|ПВ|МС|Бл|Вр"},
    {9, u"ОПП", u"Gavrel", u"Gavrel", u"HolltblRslt", 0, u"HollHelp", u"Holl", 6, u"Реа|Исс|Арт|Соц|Прe|Кон"},
    {10, u"ППМ Равена", u"Quilden", u"Ulbrek", u"RavAPMRslt", 0, u"RAVHELP", u"ravApm", 6, u"Sc1|Sc2|Scr|Тm1|Тm2|Tm"},
    {11, u"ЦПМ Равена", u"Quilmar", u"Ulbrek", u"RavCPMRslt", 0, u"RAVHELP", u"ravCPM", 8, u"ScA|SAb|ScB|Scr|ТA|TAb|ТB|Tm"},
    {12, u"СПМ Равена", u"Quilmar", u"Ulbrek", u"RavSPMRslt", 0, u"RAVHELP", u"ravSpm", 12, u"ScA|ScB|ScC|ScD|ScE|Scr|TA|TB|TC|TD|TE|Tm"},
    {13, u"СПМ+ Равена", u"Quilmar", u"Ulbrek", u"RavSPM+Rslt", 0, u"RAVHELP", u"ravSpm+", 12, u"ScA|ScB|ScC|ScD|ScE|Scr|TA|TB|TC|TD|TE|Tm"},
    {14, u"Люшер", u"Varnel", u"Varnel", u"LushRslt", 0, u"LusHelp", u"Lush", 8, u"ВК|СО|УК|УТ|ВК|СО|УК|УТ"},
    {15, u"ПДО", u"Saxtel", u"Saxtel", u"SaxtelRslt", 0, u"SaxtelHELP", u"saxtel", 30, u"Г|Ц|Л|А|С|П|Ш|Э|И|Н|К|Ко|О|Д|Т|В|Е|d|М|Ф|а|о|v|s|Дк|Дз|Пп|Дп|N |Su"},
    {16, u"MMИЛ", u"Zerrow", u"Zerrow", u"ZerrowRslt", 0, u"ZerrowHELP", u"zerrow", 13, u"L|F|K|1|2|3|4|5|6|7|8|9|0"},
    {17, u"Jandor", u"Jandor", u"Jandor", u"JandorRslt", 0, u"JandorHelp", u"jandor", 18, u"Do|Cs|Sy|Sp|Sa|Wb|Re|So|Sc|To|Gi|Cm|Ac|Ai|Ie|Py|Fx|Fe"},
    {18, u"ССПМ", u"Ferlin", u"Ferlin", u"FerlinRslt", 0, u"FerlinHelp", u"ferlin", 7, u"Пл| М|Пр|ОР| Г| С|ОУ"},
    {19, u"Басс-Дарки", u"Wexlin", u"Wexlin", u"BssDrcRslt", 0, u"BDPHELP", u"BsDr", 8, u"ФА|КА|СкР|Нег|Оби|Пз|ВА|ЧВ"},
    {20, u"Филлипс", u"Wexlin", u"Wexlin", u"PhllRslt", 0, u"BDPHELP", u"Phll", 8, u"ОТ|ПСС|ФДУ|ССВ|СПЗ|СНО|НСС|ПСУ"},
    {21, u"ДДО", u"Imbrel", u"ZANDEL", u"ImbrelRslt", 0, u"ImbrelHelp", u"Imbrel", 5, u"П|Т|Ч|З|Х"},
    {22, u"ОПГ", u"Hestor", u"ZANDEL", u"hestorRslt", 0, u"HestorHelp", u"Hestor", 5, u"З|Т|П|Х|Ч"},
    {23, u"ЦПМ Равена ПФ", u"Quilmar", u"Ulbrek", u"ravColPRslt", 0, u"RAVHELP", u"ravCPM", 8, u"ScA|SAb|ScB|Scr|ТA|TAb|ТB|Tm"},
    {24, u"Brantis", u"Brantis", u"Brantis", u"BrantisRslt", 0, u"BrantisHELP", u"Brantis", 6, u"Ie|Iw|Ce|Cw|Ae|Aw"},
    {25, u"СПМ Равена ПФ", u"Quilmar", u"Ulbrek", u"RavSPMPRslt", 0, u"RAVHELP", u"RavSPM", 12, u"ScA|ScB|ScC|ScD|ScE|Scr|TA|TB|TC|TD|TE|Tm"},
    {26, u"МИМДД", u"Kelvor", u"Kelvor", u"KelvorRslt", 0, u"KelvorHELP", u"Kelvor", 3, u"НУ |БН1|БН2"},
    {27, u"ОВППС (SСL-90-R)", u"SORBEK", u"SORBEK", u"ptsdRslt", 4, u"PTSDHELP", u"Instr4", 14, u"GT |SOM|O-C|INT|DEP|ANX|HOS|PHB|PAR|PSY|ADD|GSI|PST|PSI"},
    {28, u"ШД (DES)", u"SORBEK", u"SORBEK", u"ptsdRslt", 9, u"PTSDHELP", u"Instr9", 4, u"ИД|GSI|PST|PSI"},
    {29, u"ОДБ (BDI)", u"SORBEK", u"SORBEK", u"ptsdRslt", 11, u"PTSDHELP", u"Instr11", 6, u"BDI|C-A|S-P|GSI|PST|PSI"},
    {30, u"Сонди", u"MARVIK", u"MARVIK", u"czRslt", 0, u"CZNDHELP", u"", 16, u" h | s | e | hy| k | p | d | m | h | s | e | hy| k | p | d | m "},
    {31, u"МДУСК", u"Fennow", u"Fennow", u"fennowRslt", 0, u"FennowHELP", u"", 7, u" Ио| Ид| Ин| Ис| Ип| Им| Из"},
};
// clang-format on

QVector<Row> buildRows() {
    QVector<Row> out;
    for (const Entry& e : kEntries) {
        Row r;
        r.noTest = e.noTest;
        r.displayName = QString::fromUtf16(e.displayName);
        r.programName = QString::fromUtf16(e.programName);
        r.folderWord = QString::fromUtf16(e.folderWord);
        // Counts from 1, so "Ulbrek" at index 6 gives 7. A word absent from folderWords would give
        // 0, and the comparison respects case, so both lists must spell it alike.
        r.familyIndex = int(folderWords().indexOf(r.folderWord)) + 1;
        r.resultTable = QString::fromUtf16(e.resultTable);
        r.noExp = e.noExp;
        r.helpFile = QString::fromUtf16(e.helpFile);
        r.instrPrefix = QString::fromUtf16(e.instrPrefix);
        r.scaleCount = e.scaleCount;
        // The split does not trim, so blanks such as the one in " М" survive as part of the
        // abbreviation.
        r.abbreviations = QString::fromUtf16(e.abbreviations).split(u'|');
        out << r;
    }
    return out;
}

}  // namespace

const QVector<Row>& rows() {
    // Built on the first call and never changed afterwards, so the pointers from find and the
    // references from row stay valid while the program runs.
    static const QVector<Row> all = buildRows();
    return all;
}

// kTestCount has to agree with the number of entries in kEntries: a larger value would let find
// index past the end, and a smaller one would hide the last tests.
bool isValidTest(int noTest) { return noTest >= 1 && noTest <= kTestCount; }

// Test 1 is at index 0. Moving an entry without renumbering would return another test's row
// without any error.
const Row* find(int noTest) { return isValidTest(noTest) ? &rows()[noTest - 1] : nullptr; }

// For callers that already know the number is valid. A debug build stops on a bad one; with
// assertions off they get an empty row, which is static because a reference to it is returned.
const Row& row(int noTest) {
    Q_ASSERT(isValidTest(noTest));
    static const Row empty;
    const Row* r = find(noTest);
    return r ? *r : empty;
}

// The order matters as well as the words, since familyIndex is taken from the position: a word
// inserted in the middle would renumber all the families after it.
const QStringList& folderWords() {
    static const QStringList words = {u"Fraskel"_qs, u"Tormic"_qs, u"Orvath"_qs,  u"Drevel"_qs,
                                      u"YELBIN"_qs,  u"Gavrel"_qs, u"Ulbrek"_qs,  u"Varnel"_qs,
                                      u"Saxtel"_qs,  u"Zerrow"_qs, u"Jandor"_qs,  u"Ferlin"_qs,
                                      u"Wexlin"_qs,  u"ZANDEL"_qs, u"Brantis"_qs, u"Kelvor"_qs,
                                      u"SORBEK"_qs,  u"MARVIK"_qs, u"Fennow"_qs};
    return words;
}

// Cuts the list to the scales proper: test 1 gives A to Q4 without F1 to F4. An unknown number
// gives an empty list.
QStringList scaleAbbreviations(int noTest) {
    const Row* r = find(noTest);
    return r ? r->abbreviations.mid(0, r->scaleCount) : QStringList();
}

ResultShape resultShape(int noTest) {
    switch (noTest) {
        case 1: return {120, 60};
        case 2: return {142, 71};
        case 3:
        case 4: return {187, 94};
        case 5:
        case 6: return {200, 100};
        case 7: return {94, 47};
        case 9: return {216, 108};
        case 16: return {377, 189};
        case 17: return {480, 240};
        case 18: return {46, 23};
        case 22: return {50, 50};
        case 26: return {18, 250};  // 162 bytes; the program reads up to 250
        // Tests without a case of their own, such as 8 or 10, and unknown numbers share a
        // value-initialised shape.
        default: return {};
    }
}

// Gives a filter such as "noExp=4" for test 27. The text is empty both for a test that has its
// result table to itself and for an unknown number, so the two cannot be told apart here.
QString resultFilter(int noTest) {
    const Row* r = find(noTest);
    return r && r->noExp > 0 ? u"noExp="_qs + QString::number(r->noExp) : QString();
}

// Finds how a name is really spelled on disk, for file systems that respect case: "YELBIN" also
// finds a folder called "Yelbin".
QString matchEntryName(const QString& dir, const QString& name) {
    // An exact match wins, so the folder is not listed in the common case, and a neighbour
    // differing only in case is not picked instead.
    if (QFileInfo::exists(dir + u'/' + name)) return name;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    // With no match the name comes back as given, so the caller still gets a usable path text,
    // though nothing exists there.
    return name;
}

QString programPath(const QString& rootDir, int noTest) {
    const Row* r = find(noTest);
    if (!r) return {};
    // The folder is resolved first, because the program name has to be looked up in the folder as
    // it is spelled on disk. Test 7 gives Drevel/Dunvale below the root.
    const QString dir = rootDir + u'/' + matchEntryName(rootDir, r->folderWord);
    return dir + u'/' + matchEntryName(dir, r->programName);
}

}  // namespace TestCatalog

namespace UnitC0mm0n {

// Indexes -2 to 0 lie outside the catalogue and have fixed names; any other index is taken as a
// test number, and an unknown one gives an empty string.
QString HelpFileNamesView::operator[](int index) const {
    switch (index) {
        case -2:
            return u"HollPPQTYPES"_qs;
        case -1:
            return u"MyBrCONTENT"_qs;
        case 0:
            return u"KvarHelp"_qs;
        default: {
            const TestCatalog::Row* r = TestCatalog::find(index);
            return r ? r->helpFile : QString();
        }
    }
}

QString RsltTblNamesView::operator[](int noTest) const {
    const TestCatalog::Row* r = TestCatalog::find(noTest);
    return r ? r->resultTable : QString();
}

// An empty prefix does not mean an unknown number: tests 30 and 31 are in the catalogue with none.
QString InstrPrefixesView::operator[](int noTest) const {
    const TestCatalog::Row* r = TestCatalog::find(noTest);
    return r ? r->instrPrefix : QString();
}

QStringList SclAbbrTableView::operator[](int noTest) const {
    const TestCatalog::Row* r = TestCatalog::find(noTest);
    // Takes all the abbreviations, not just the first scaleCount as scaleAbbreviations does, and
    // pads a copy with empty strings, so each slot below kAbbrSlots can be indexed even for an
    // unknown test. The catalogue row itself is not altered.
    QStringList out = r ? r->abbreviations : QStringList();
    while (out.size() < TestCatalog::kAbbrSlots) out.append(QString());
    return out;
}

}  // namespace UnitC0mm0n
