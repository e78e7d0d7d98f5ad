#include "TestCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace TestCatalog {

namespace {

// The two forms of the 16-factor questionnaire share program, help, instructions and scales;
// only their number, name and result table differ.
Row telsorForm(int noTest, const QString& displayName, const QString& resultTable) {
    return {noTest,
            displayName,
            u"Telsor"_qs,
            u"Fraskel"_qs,
            1,
            resultTable,
            0,
            u"Cathelp"_qs,
            u"telsor"_qs,
            20,
            {u"A"_qs,  u"B"_qs,  u"C"_qs,  u"E"_qs,  u"F"_qs,  u"G"_qs,  u"H"_qs,
             u"I"_qs,  u"L"_qs,  u"M"_qs,  u"N"_qs,  u"O"_qs,  u"Q1"_qs, u"Q2"_qs,
             u"Q3"_qs, u"Q4"_qs, u"F1"_qs, u"F2"_qs, u"F3"_qs, u"F4"_qs}};
}

// Spelled exactly as the programs store and show them: blanks belong to some abbreviations,
// and Cyrillic and Latin look-alike letters are mixed in some entries.
const QVector<Row> kRows = {
    {1,
     u"Кеттелл CPQ"_qs,
     u"Pellum"_qs,
     u"Fraskel"_qs,
     1,
     u"catCPQRslt"_qs,
     0,
     u"Cathelp"_qs,
     u"catCPQ"_qs,
     12,
     {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs, u"G"_qs, u"H"_qs, u"I"_qs, u"O"_qs,
      u"Q3"_qs, u"Q4"_qs, u"F1"_qs, u"F2"_qs, u"F3"_qs, u"F4"_qs}},
    {2,
     u"Кеттелл HSPQ"_qs,
     u"Pellum"_qs,
     u"Fraskel"_qs,
     1,
     u"catHSPQRslt"_qs,
     0,
     u"Cathelp"_qs,
     u"catHSPQ"_qs,
     14,
     {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs, u"G"_qs, u"H"_qs, u"I"_qs, u"J"_qs,
      u"O"_qs, u"Q2"_qs, u"Q3"_qs, u"Q4"_qs, u"F1"_qs, u"F2"_qs, u"F3"_qs, u"F4"_qs}},
    telsorForm(3, u"Кеттелл 16PF A"_qs, u"catAARslt"_qs),
    telsorForm(4, u"Кеттелл 16PF B"_qs, u"catBBRslt"_qs),
    {5,
     u"Айзенк"_qs,
     u"Tormic"_qs,
     u"Tormic"_qs,
     2,
     u"EysTblRslt"_qs,
     0,
     u"EysHelp"_qs,
     u"Eys"_qs,
     13,
     {u"E1"_qs, u"E2"_qs, u"E3"_qs, u"N1"_qs, u"N2"_qs, u"N3"_qs, u"P1"_qs, u"P2"_qs, u"P3"_qs,
      u"L"_qs, u"ИЭ"_qs, u"УН"_qs, u"ОП"_qs}},
    {6,
     u"ОП Белла"_qs,
     u"Orvath"_qs,
     u"Orvath"_qs,
     3,
     u"OrvathtblRslt"_qs,
     0,
     u"OrvathHelp"_qs,
     u"Orvath"_qs,
     6,
     {u"Сем"_qs, u"Здо"_qs, u"Суб"_qs, u"Эмо"_qs, u"Вра"_qs, u"Муж"_qs}},
    {7,
     u"16ТЛ"_qs,
     u"Dunvale"_qs,
     u"Drevel"_qs,
     4,
     u"MyBrtblRslt"_qs,
     0,
     u"MYBRHELP"_qs,
     u"Drevel"_qs,
     12,
     {u"E"_qs, u"I"_qs, u"S"_qs, u"N"_qs, u"T"_qs, u"F"_qs, u"J"_qs, u"P"_qs, u"Тp"_qs, u"Tm"_qs,
      u"FF"_qs, u"SF"_qs}},
    {8,
     u"КОТ"_qs,
     u"Yelbin"_qs,
     u"YELBIN"_qs,
     5,
     u"YELBINRslt"_qs,
     0,
     u"YelbinHelp"_qs,
     u"YELBIN"_qs,
     8,
     {u"ОА"_qs, u"ГИ"_qs, u"СТ"_qs, u"ЯГ"_qs, u"ПВ"_qs, u"МС"_qs, u"Бл"_qs, u"Вр"_qs}},
    {9,
     u"ОПП"_qs,
     u"Gavrel"_qs,
     u"Gavrel"_qs,
     6,
     u"HolltblRslt"_qs,
     0,
     u"HollHelp"_qs,
     u"Holl"_qs,
     6,
     {u"Реа"_qs, u"Исс"_qs, u"Арт"_qs, u"Соц"_qs, u"Прe"_qs, u"Кон"_qs}},
    {10,
     u"ППМ Равена"_qs,
     u"Quilden"_qs,
     u"Ulbrek"_qs,
     7,
     u"RavAPMRslt"_qs,
     0,
     u"RAVHELP"_qs,
     u"ravApm"_qs,
     6,
     {u"Sc1"_qs, u"Sc2"_qs, u"Scr"_qs, u"Тm1"_qs, u"Тm2"_qs, u"Tm"_qs}},
    {11,
     u"ЦПМ Равена"_qs,
     u"Quilmar"_qs,
     u"Ulbrek"_qs,
     7,
     u"RavCPMRslt"_qs,
     0,
     u"RAVHELP"_qs,
     u"ravCPM"_qs,
     8,
     {u"ScA"_qs, u"SAb"_qs, u"ScB"_qs, u"Scr"_qs, u"ТA"_qs, u"TAb"_qs, u"ТB"_qs, u"Tm"_qs}},
    {12,
     u"СПМ Равена"_qs,
     u"Quilmar"_qs,
     u"Ulbrek"_qs,
     7,
     u"RavSPMRslt"_qs,
     0,
     u"RAVHELP"_qs,
     u"ravSpm"_qs,
     12,
     {u"ScA"_qs, u"ScB"_qs, u"ScC"_qs, u"ScD"_qs, u"ScE"_qs, u"Scr"_qs, u"TA"_qs, u"TB"_qs,
      u"TC"_qs, u"TD"_qs, u"TE"_qs, u"Tm"_qs}},
    {13,
     u"СПМ+ Равена"_qs,
     u"Quilmar"_qs,
     u"Ulbrek"_qs,
     7,
     u"RavSPM+Rslt"_qs,
     0,
     u"RAVHELP"_qs,
     u"ravSpm+"_qs,
     12,
     {u"ScA"_qs, u"ScB"_qs, u"ScC"_qs, u"ScD"_qs, u"ScE"_qs, u"Scr"_qs, u"TA"_qs, u"TB"_qs,
      u"TC"_qs, u"TD"_qs, u"TE"_qs, u"Tm"_qs}},
    {14,
     u"Люшер"_qs,
     u"Varnel"_qs,
     u"Varnel"_qs,
     8,
     u"LushRslt"_qs,
     0,
     u"LusHelp"_qs,
     u"Lush"_qs,
     8,
     {u"ВК"_qs, u"СО"_qs, u"УК"_qs, u"УТ"_qs, u"ВК"_qs, u"СО"_qs, u"УК"_qs, u"УТ"_qs}},
    {15,
     u"ПДО"_qs,
     u"Saxtel"_qs,
     u"Saxtel"_qs,
     9,
     u"SaxtelRslt"_qs,
     0,
     u"SaxtelHELP"_qs,
     u"saxtel"_qs,
     30,
     {u"Г"_qs,  u"Ц"_qs,  u"Л"_qs,  u"А"_qs,  u"С"_qs,  u"П"_qs, u"Ш"_qs, u"Э"_qs,
      u"И"_qs,  u"Н"_qs,  u"К"_qs,  u"Ко"_qs, u"О"_qs,  u"Д"_qs, u"Т"_qs, u"В"_qs,
      u"Е"_qs,  u"d"_qs,  u"М"_qs,  u"Ф"_qs,  u"а"_qs,  u"о"_qs, u"v"_qs, u"s"_qs,
      u"Дк"_qs, u"Дз"_qs, u"Пп"_qs, u"Дп"_qs, u"N "_qs, u"Su"_qs}},
    {16,
     u"MMИЛ"_qs,
     u"Zerrow"_qs,
     u"Zerrow"_qs,
     10,
     u"ZerrowRslt"_qs,
     0,
     u"ZerrowHELP"_qs,
     u"zerrow"_qs,
     13,
     {u"L"_qs, u"F"_qs, u"K"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs,
      u"8"_qs, u"9"_qs, u"0"_qs}},
    {17,
     u"Jandor"_qs,
     u"Jandor"_qs,
     u"Jandor"_qs,
     11,
     u"JandorRslt"_qs,
     0,
     u"JandorHelp"_qs,
     u"jandor"_qs,
     18,
     {u"Do"_qs, u"Cs"_qs, u"Sy"_qs, u"Sp"_qs, u"Sa"_qs, u"Wb"_qs, u"Re"_qs, u"So"_qs, u"Sc"_qs,
      u"To"_qs, u"Gi"_qs, u"Cm"_qs, u"Ac"_qs, u"Ai"_qs, u"Ie"_qs, u"Py"_qs, u"Fx"_qs, u"Fe"_qs}},
    {18,
     u"ССПМ"_qs,
     u"Ferlin"_qs,
     u"Ferlin"_qs,
     12,
     u"FerlinRslt"_qs,
     0,
     u"FerlinHelp"_qs,
     u"ferlin"_qs,
     7,
     {u"Пл"_qs, u" М"_qs, u"Пр"_qs, u"ОР"_qs, u" Г"_qs, u" С"_qs, u"ОУ"_qs}},
    {19,
     u"Басс-Дарки"_qs,
     u"Wexlin"_qs,
     u"Wexlin"_qs,
     13,
     u"BssDrcRslt"_qs,
     0,
     u"BDPHELP"_qs,
     u"BsDr"_qs,
     8,
     {u"ФА"_qs, u"КА"_qs, u"СкР"_qs, u"Нег"_qs, u"Оби"_qs, u"Пз"_qs, u"ВА"_qs, u"ЧВ"_qs}},
    {20,
     u"Филлипс"_qs,
     u"Wexlin"_qs,
     u"Wexlin"_qs,
     13,
     u"PhllRslt"_qs,
     0,
     u"BDPHELP"_qs,
     u"Phll"_qs,
     8,
     {u"ОТ"_qs, u"ПСС"_qs, u"ФДУ"_qs, u"ССВ"_qs, u"СПЗ"_qs, u"СНО"_qs, u"НСС"_qs, u"ПСУ"_qs}},
    {21,
     u"ДДО"_qs,
     u"Imbrel"_qs,
     u"ZANDEL"_qs,
     14,
     u"ImbrelRslt"_qs,
     0,
     u"ImbrelHelp"_qs,
     u"Imbrel"_qs,
     5,
     {u"П"_qs, u"Т"_qs, u"Ч"_qs, u"З"_qs, u"Х"_qs}},
    {22,
     u"ОПГ"_qs,
     u"Hestor"_qs,
     u"ZANDEL"_qs,
     14,
     u"hestorRslt"_qs,
     0,
     u"HestorHelp"_qs,
     u"Hestor"_qs,
     5,
     {u"З"_qs, u"Т"_qs, u"П"_qs, u"Х"_qs, u"Ч"_qs}},
    {23,
     u"ЦПМ Равена ПФ"_qs,
     u"Quilmar"_qs,
     u"Ulbrek"_qs,
     7,
     u"ravColPRslt"_qs,
     0,
     u"RAVHELP"_qs,
     u"ravCPM"_qs,
     8,
     {u"ScA"_qs, u"SAb"_qs, u"ScB"_qs, u"Scr"_qs, u"ТA"_qs, u"TAb"_qs, u"ТB"_qs, u"Tm"_qs}},
    {24,
     u"Brantis"_qs,
     u"Brantis"_qs,
     u"Brantis"_qs,
     15,
     u"BrantisRslt"_qs,
     0,
     u"BrantisHELP"_qs,
     u"Brantis"_qs,
     6,
     {u"Ie"_qs, u"Iw"_qs, u"Ce"_qs, u"Cw"_qs, u"Ae"_qs, u"Aw"_qs}},
    {25,
     u"СПМ Равена ПФ"_qs,
     u"Quilmar"_qs,
     u"Ulbrek"_qs,
     7,
     u"RavSPMPRslt"_qs,
     0,
     u"RAVHELP"_qs,
     u"RavSPM"_qs,
     12,
     {u"ScA"_qs, u"ScB"_qs, u"ScC"_qs, u"ScD"_qs, u"ScE"_qs, u"Scr"_qs, u"TA"_qs, u"TB"_qs,
      u"TC"_qs, u"TD"_qs, u"TE"_qs, u"Tm"_qs}},
    {26,
     u"МИМДД"_qs,
     u"Kelvor"_qs,
     u"Kelvor"_qs,
     16,
     u"KelvorRslt"_qs,
     0,
     u"KelvorHELP"_qs,
     u"Kelvor"_qs,
     3,
     {u"НУ "_qs, u"БН1"_qs, u"БН2"_qs}},
    {27,
     u"ОВППС (SСL-90-R)"_qs,
     u"SORBEK"_qs,
     u"SORBEK"_qs,
     17,
     u"ptsdRslt"_qs,
     4,
     u"PTSDHELP"_qs,
     u"Instr4"_qs,
     14,
     {u"GT "_qs, u"SOM"_qs, u"O-C"_qs, u"INT"_qs, u"DEP"_qs, u"ANX"_qs, u"HOS"_qs, u"PHB"_qs,
      u"PAR"_qs, u"PSY"_qs, u"ADD"_qs, u"GSI"_qs, u"PST"_qs, u"PSI"_qs}},
    {28,
     u"ШД (DES)"_qs,
     u"SORBEK"_qs,
     u"SORBEK"_qs,
     17,
     u"ptsdRslt"_qs,
     9,
     u"PTSDHELP"_qs,
     u"Instr9"_qs,
     4,
     {u"ИД"_qs, u"GSI"_qs, u"PST"_qs, u"PSI"_qs}},
    {29,
     u"ОДБ (BDI)"_qs,
     u"SORBEK"_qs,
     u"SORBEK"_qs,
     17,
     u"ptsdRslt"_qs,
     11,
     u"PTSDHELP"_qs,
     u"Instr11"_qs,
     6,
     {u"BDI"_qs, u"C-A"_qs, u"S-P"_qs, u"GSI"_qs, u"PST"_qs, u"PSI"_qs}},
    {30,
     u"Сонди"_qs,
     u"MARVIK"_qs,
     u"MARVIK"_qs,
     18,
     u"czRslt"_qs,
     0,
     u"CZNDHELP"_qs,
     u""_qs,
     16,
     {u" h "_qs, u" s "_qs, u" e "_qs, u" hy"_qs, u" k "_qs, u" p "_qs, u" d "_qs, u" m "_qs,
      u" h "_qs, u" s "_qs, u" e "_qs, u" hy"_qs, u" k "_qs, u" p "_qs, u" d "_qs, u" m "_qs}},
    {31,
     u"МДУСК"_qs,
     u"Fennow"_qs,
     u"Fennow"_qs,
     19,
     u"fennowRslt"_qs,
     0,
     u"FennowHELP"_qs,
     u""_qs,
     7,
     {u" Ио"_qs, u" Ид"_qs, u" Ин"_qs, u" Ис"_qs, u" Ип"_qs, u" Им"_qs, u" Из"_qs}},
};

}  // namespace

const QVector<Row>& rows() { return kRows; }

bool isValidTest(int noTest) { return noTest >= 1 && noTest <= kTestCount; }

const Row* find(int noTest) { return isValidTest(noTest) ? &kRows[noTest - 1] : nullptr; }

const Row& row(int noTest) {
    Q_ASSERT(isValidTest(noTest));
    static const Row empty;
    const Row* r = find(noTest);
    return r ? *r : empty;
}

const QStringList& folderWords() {
    static const QStringList words = {u"Fraskel"_qs, u"Tormic"_qs, u"Orvath"_qs,  u"Drevel"_qs,
                                      u"YELBIN"_qs,  u"Gavrel"_qs, u"Ulbrek"_qs,  u"Varnel"_qs,
                                      u"Saxtel"_qs,  u"Zerrow"_qs, u"Jandor"_qs,  u"Ferlin"_qs,
                                      u"Wexlin"_qs,  u"ZANDEL"_qs, u"Brantis"_qs, u"Kelvor"_qs,
                                      u"SORBEK"_qs,  u"MARVIK"_qs, u"Fennow"_qs};
    return words;
}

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
        default: return {};
    }
}

QString resultFilter(int noTest) {
    const Row* r = find(noTest);
    return r && r->noExp > 0 ? u"noExp="_qs + QString::number(r->noExp) : QString();
}

QString matchEntryName(const QString& dir, const QString& name) {
    if (QFileInfo::exists(dir + u'/' + name)) return name;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return name;
}

QString programPath(const QString& rootDir, int noTest) {
    const Row* r = find(noTest);
    if (!r) return {};
    const QString dir = rootDir + u'/' + matchEntryName(rootDir, r->folderWord);
    return dir + u'/' + matchEntryName(dir, r->programName);
}

}  // namespace TestCatalog

namespace UnitC0mm0n {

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

QString InstrPrefixesView::operator[](int noTest) const {
    const TestCatalog::Row* r = TestCatalog::find(noTest);
    return r ? r->instrPrefix : QString();
}

QStringList SclAbbrTableView::operator[](int noTest) const {
    const TestCatalog::Row* r = TestCatalog::find(noTest);
    QStringList out = r ? r->abbreviations : QStringList();
    while (out.size() < TestCatalog::kAbbrSlots) out.append(QString());
    return out;
}

}  // namespace UnitC0mm0n
