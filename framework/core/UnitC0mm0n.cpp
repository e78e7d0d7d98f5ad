/*
 * Starts a test run from its parameter text and handles the subject, result and settings tables
 * around it. StartFolders fixes the folders, then ParseStartParam fills the parameter globals and
 * yields the sub-test index. Much of the state is global, so order matters: RestoreSbjFilter
 * undoes what the last FilterSlctSbj remembered, and the blob writers store whatever their buffers
 * hold at that moment. Database errors either turn into a false or empty result or pass on to the
 * caller, in some functions after the pending edit is cancelled.
 */
#include "framework/core/UnitC0mm0n.h"

#include <QDir>
#include <QtEndian>

#include "db/Table.h"
#include "text/Dates.h"

namespace UnitC0mm0n {

// ---- Start parameter and folders -------------------------------------------------------------

StartParamError::StartParamError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

int SubTestIndex(int noTest) {
    switch (noTest) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 27:
        case 28:
        case 29:
            return noTest;
        case 11:
        case 12:
        case 13:
            return noTest - 10;
        case 19:
        case 20:
            return noTest - 19;
        case 23:
            return 4;
        case 25:
            return 5;
        default:
            return 1;
    }
}

// The globals are assigned only after all three fields have parsed, so a failure leaves them at 0,
// 0, 1. For "12|5|27|" the bars at 2, 4 and 7 give 12, 5 and 27, and the result is 27; text after
// the third bar is ignored.
int ParseStartParam(const QString& text) {
    ParamNoT = 0;
    ParamNoSbj = 0;
    ParamNoTest = 1;
    if (!text.isEmpty()) {
        const QString head = text.left(64);
        int values[3] = {0, 0, 1};
        qsizetype pos = 0;
        for (int& value : values) {
            const qsizetype bar = head.indexOf(u'|', pos);
            // A missing bar gives an empty field, which toInt rejects, so it ends in the same
            // error as an empty or non-numeric one.
            const QString field = bar < 0 ? QString() : head.mid(pos, bar - pos);
            bool ok = false;
            value = field.toInt(&ok, 10);
            if (!ok)
                throw StartParamError(u"Неверный параметр запуска программы: «"_qs + text.left(64) +
                                      u"». Ожидаются три числа, каждое с чертой «|» в конце. "
                                      u"Тестирование невозможно, программа будет закрыта."_qs);
            pos = bar + 1;
        }
        ParamNoT = values[0];
        ParamNoSbj = values[1];
        ParamNoTest = values[2];
    }
    return SubTestIndex(ParamNoTest);
}

bool SetCurrentDir(const QString& dir) { return QDir::setCurrent(dir); }

int StartFolders(const QString& startParam, const QString& folderWord) {
    // The current folder must be read before SetCurrentDir below changes it; a second call would
    // take the program's folder as the base.
    BaseDir = QDir::currentPath();
    while (BaseDir.size() > 1 && BaseDir.endsWith(u'/')) BaseDir.chop(1);
    ProgramDir = BaseDir + u'/' + folderWord;
    const int subTest = ParseStartParam(startParam);
    SetCurrentDir(ProgramDir);
    return subTest;
}

// ---- Subject multi-selection -----------------------------------------------------------------

namespace {
// One record serves whichever table was filtered last, so a restriction has to be undone on that
// same table before another is applied.
struct RememberedFilter {
    QString text;
    bool filtered = false;
    bool hadText = false;
    bool applied = false;
} remembered;
}  // namespace

int FindSlctSbj(int noSbj) { return static_cast<int>(SlctSbj.indexOf(noSbj)); }

void ToggleSlctSbj(int noSbj) {
    const int i = FindSlctSbj(noSbj);
    if (i < 0)
        SlctSbj.append(noSbj);
    else
        SlctSbj.removeAt(i);
}

void FilterSlctSbj(db::Table& table) {
    // Resetting first leaves applied false on the early returns, so a later RestoreSbjFilter does
    // nothing.
    remembered = RememberedFilter{};
    remembered.filtered = table.filtered();
    if (SlctCount <= 0) return;
    // The text is kept even when filtering is off, so that undoing gives it back as it was.
    remembered.text = table.filter();
    remembered.hadText = !remembered.text.isEmpty();
    // A text that was stored but switched off did not restrict the rows, so it is not combined
    // with the selection.
    const bool combine = table.filtered() && remembered.hadText;

    const qint64 key = table.isEmpty() ? -1 : table.currentKey();
    QString terms;
    // SlctCount is set apart from the list, so the smaller of the two keeps the index within
    // SlctSbj.
    const int n = std::min<int>(SlctCount, SlctSbj.size());
    QVariantList selected;
    for (int i = 0; i < n; ++i) selected << SlctSbj[i];
    // The subjects the table still shows, in one query however many are selected.
    for (const QVariant& noSbj : table.valuesPresent(u"NoSbj"_qs, selected))
        terms += (terms.isEmpty() ? u"(noSbj="_qs : u" or (noSbj="_qs) + QString::number(noSbj.toInt()) + u')';
    if (terms.isEmpty()) {
        if (key >= 0) table.locateKey(key);
        return;
    }
    remembered.applied = true;
    table.setFilter(combine ? remembered.text + u" and ("_qs + terms + u')' : terms);
    if (!table.filtered()) table.setFiltered(true);
    if (key >= 0) table.locateKey(key);
}

void RestoreSbjFilter(db::Table& table) {
    if (!remembered.applied) return;
    table.setFilter(remembered.text);
    table.setFiltered(remembered.filtered);
    // Clearing the mark makes a second call harmless: it cannot overwrite a filter set since.
    remembered.applied = false;
}

// ---- Blobs
// ---------------------------------------------------------------------------------------

QByteArray WordsToBytes(const qint16* words, int count) {
    QByteArray bytes(count * 2, '\0');
    // The byte order is fixed whatever the machine: 258 (0x0102) is stored as 02 01.
    for (int i = 0; i < count; ++i) qToLittleEndian<qint16>(words[i], bytes.data() + 2 * i);
    return bytes;
}

void BytesToWords(const QByteArray& bytes, qint16* words, int count) {
    std::fill(words, words + count, qint16(0));
    // Bytes beyond count words are ignored. Five bytes with count 33 give n = 2: two whole words,
    // the fifth byte in words[2], and zeros after that.
    const int n = std::min<int>(count, static_cast<int>(bytes.size() / 2));
    for (int i = 0; i < n; ++i) words[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    // An odd trailing byte is the low byte of the next word.
    if (bytes.size() % 2 == 1 && n < count)
        words[n] = static_cast<qint16>(static_cast<quint8>(bytes.back()));
}

namespace {

bool readWriteBlob(char mode, db::Table& table, const QString& field, qint16* words, int count) {
    if (mode == 'r') {
        try {
            BytesToWords(table.asBytes(field), words, count);
            return true;
        } catch (const db::Error&) {
            return false;
        }
    }
    // This must be noted before edit() changes the state, as it decides who may cancel after a
    // failure.
    const bool ownEdit = table.state() == db::TableState::Browse;
    try {
        table.edit();
        table.setBytes(field, WordsToBytes(words, count));
        table.post();
        return true;
    } catch (const db::Error&) {
        // If edit() itself failed, the table may still be in Browse and there is nothing to
        // cancel.
        if (ownEdit && table.state() != db::TableState::Browse) table.cancel();
        return false;
    }
}

}  // namespace

bool ReadWriteScales(char mode, db::Table& table) {
    return readWriteBlob(mode, table, u"Scales"_qs, ScalesBuf.data(), kScalesWords);
}

bool ReadWriteValScl(char mode, db::Table& table) {
    return readWriteBlob(mode, table, u"ValScl"_qs, ValSclBuf.data(), kValSclWords);
}

void ClearValScl() { ValSclBuf.fill(0); }

// ---- Fonts and display settings ---------------------------------------------------------------

void SetFontSetting(const QString& name, int size, int style, int charset, TColor color,
                    TColor bkColor, int spare, TFontSetting& rec) {
    rec.Name = name.left(32);
    rec.Size = size;
    rec.Style = style;
    rec.Charset = charset;
    rec.Color = color;
    rec.BkColor = bkColor;
    rec.Spare = spare;
}

QString FontSettingToStr(const TFontSetting& rec) {
    // The leading 1 keeps the code of a plain style from being a null character. Bold with
    // underline gives 1 + 2 + 8 = 11, and the largest code, 31, stays below that of the bar (124).
    const QChar styleChar(1 + 2 * ((rec.Style & fsBold) != 0) + 4 * ((rec.Style & fsItalic) != 0) +
                          8 * ((rec.Style & fsUnderline) != 0) +
                          16 * ((rec.Style & fsStrikeOut) != 0));
    const QChar bar(u'|');
    return rec.Name + bar + QString::number(rec.Size) + bar + styleChar + bar +
           QString::number(rec.Color) + bar + QString::number(rec.BkColor) + bar +
           QString::number(rec.Charset) + bar + QString::number(rec.Spare) + bar;
}

bool StrToFontSetting(const QString& text, TFontSetting& rec) {
    const QString head = text.left(80);
    QStringList tokens;
    qsizetype pos = 0;
    for (int i = 0; i < 7; ++i) {
        const qsizetype bar = head.indexOf(u'|', pos);
        if (bar < 0) return false;
        tokens.append(head.mid(pos, bar - pos));
        pos = bar + 1;
    }
    bool ok[5] = {};
    TFontSetting out;
    out.Name = tokens[0].left(32);
    out.Size = tokens[1].toInt(&ok[0]);
    const int code = tokens[2].isEmpty() ? 1 : tokens[2].at(0).unicode();
    // Stored bits sit one place higher than the FontStyle bits: code 11 has 2 and 8 set, giving
    // fsBold | fsUnderline = 5.
    out.Style = ((code & 2) ? fsBold : 0) | ((code & 4) ? fsItalic : 0) |
                ((code & 8) ? fsUnderline : 0) | ((code & 16) ? fsStrikeOut : 0);
    out.Color = tokens[3].toLongLong(&ok[1]);
    out.BkColor = tokens[4].toLongLong(&ok[2]);
    out.Charset = tokens[5].toInt(&ok[3]);
    out.Spare = tokens[6].toInt(&ok[4]);
    for (bool b : ok)
        if (!b) return false;
    // Everything was parsed into a separate record, so rec changes only when all five numbers have
    // read.
    rec = out;
    return true;
}

namespace {
// Pairs a table field with its member, so that writing and reading walk the same list and cannot
// mix up the fonts.
struct FontField {
    const char16_t* name;
    TFontSetting TDspSettings::*member;
};
constexpr FontField kFontFields[] = {
    {u"FntTxt", &TDspSettings::FntTxt},   {u"FntPrss", &TDspSettings::FntPrss},
    {u"FntFree", &TDspSettings::FntFree}, {u"FntSubTest", &TDspSettings::FntSubTest},
    {u"FntCom", &TDspSettings::FntCom},   {u"FntType", &TDspSettings::FntType},
};
}  // namespace

void WriteDspSettings(db::Table& table, const TDspSettings& rec) {
    // Nothing here cancels the edit after an error; that is left to the caller.
    table.edit();
    table.setValue(u"clWnd"_qs, rec.clWnd);
    table.setValue(u"clFrm"_qs, rec.clFrm);
    table.setValue(u"TxtSz"_qs, rec.TxtSz);
    table.setValue(u"BtnSz"_qs, rec.BtnSz);
    for (const FontField& f : kFontFields)
        table.setValue(QString::fromUtf16(f.name), FontSettingToStr(rec.*(f.member)));
    table.setValue(u"Scr"_qs, rec.Scr);
    table.post();
}

bool ReadDspSettings(const db::Table& table, TDspSettings& rec) {
    rec.clWnd = table.asInt64(u"clWnd"_qs);
    rec.clFrm = table.asInt64(u"clFrm"_qs);
    rec.TxtSz = table.asInt(u"TxtSz"_qs);
    rec.BtnSz = table.asInt(u"BtnSz"_qs);
    bool allFonts = true;
    // The &= evaluates its right side even after a failure, so one damaged font does not keep the
    // later ones from being read.
    for (const FontField& f : kFontFields)
        allFonts &= StrToFontSetting(table.asString(QString::fromUtf16(f.name)), rec.*(f.member));
    rec.Scr = table.asInt(u"Scr"_qs);
    return allFonts;
}

bool LoadDspRecord(db::Table& table, int noTest, const TDspSettings& def, TDspSettings& cur) {
    cur = def;
    if (!table.exists()) return false;
    if (!table.isOpen()) table.open();
    // Rows are reached by relative moves: from row 2 to test 5 the distance is 3, and a shorter
    // move means that the row does not exist.
    const int distance = noTest - table.recNo();
    if (noTest < 1 || table.moveBy(distance) != distance) return false;
    // The result can be ignored because cur began as def: a font that does not parse keeps its
    // default.
    ReadDspSettings(table, cur);
    BtnTxtWidth = cur.BtnSz;
    return true;
}

// ---- Others
// --------------------------------------------------------------------------------------

void OpenProGroup(int list, db::Table& table) {
    Q_ASSERT(list >= 1 && list <= 6);
    table.close();
    // The table number is permuted: list 1 opens ProGroup3.db and list 5 opens ProGroup1.db. The
    // list must be 1..6, as the assertion is absent from release builds.
    table.setTableName(u"ProGroup"_qs + QString::number(ProGroupOrder[list - 1]) + u".db"_qs);
    table.open();
}

QString SubjectAttribute(const db::Table& sbj, int list, db::Table& proGroup) {
    if (sbj.isEmpty()) return {};
    try {
        OpenProGroup(list, proGroup);
        // The card's field uses the list number itself, unlike the table name: list 1 looks up
        // Group1 in ProGroup3.db.
        if (proGroup.locate(u"NoPro"_qs, sbj.asInt(u"Group"_qs + QString::number(list))))
            return proGroup.asString(u"Prof"_qs);
    } catch (const db::Error&) {
    }
    return {};
}

TColor SetPanelColor() {
    // Red is the low byte, so the value is 0xF0DCCD.
    PanelColor = 205 + (220 << 8) + (240 << 16);
    return PanelColor;
}

void WriteTestStatus(db::Table& table, int pos, QChar ch) {
    if (pos < 1 || pos > 64)
        throw db::Error(u"Отметка о тестировании не записана в карточку испытуемого: номер теста "_qs +
                        QString::number(pos) + u" вне строки состояния тестов (1–64)."_qs);
    // A longer text is cut to 64 characters. With "011" and pos 5, zeros are added and ch lands at
    // index 4, giving "0110" and then ch.
    QString status = table.asString(u"Test"_qs).left(64).leftJustified(64, u'0');
    status[pos - 1] = ch;
    table.edit();
    table.setValue(u"Test"_qs, status);
    table.post();
}

void PostOrCancel(db::Table& table) {
    try {
        table.post();
    } catch (const db::Error&) {
        table.cancel();
        throw;
    }
}

// Both tables must belong to the database of rslt for one rollback to cover them, and work must
// report failure as db::Error, the only type handled here.
void InTransaction(db::Table& sbj, db::Table& rslt, const std::function<void()>& work) {
    db::Database& database = *rslt.database();
    database.beginTransaction();
    try {
        work();
        database.commit();
    } catch (const db::Error&) {
        rslt.cancel();
        sbj.cancel();
        database.rollback();
        database.touch();
        // Re-reading comes after the rollback, so that the tables do not show rows which were
        // undone.
        rslt.refresh();
        sbj.refresh();
        throw;
    }
}

QString NewTestStatus() { return QString(64, u'0'); }

int SexCode(const QString& sex) {
    // Any other text, an empty one included, gives 0.
    return sex.compare(u"ж"_qs, Qt::CaseInsensitive) == 0 ? 1 : 0;
}

int CalcAgeMonths(const QDate& birthDay, const QDate& testDate) {
    if (!birthDay.isValid() || !testDate.isValid()) return -1;
    const int days = text::dateToDays(testDate) - text::dateToDays(birthDay);
    // A testing before the birth (a two-digit year read into the wrong century) has no age: one
    // counted from another date would be made up.
    return days < 0 ? -1 : text::ageMonthsByDays(days);
}

int CalcAgeYears(const QDate& birthDay, const QDate& testDate) {
    if (!birthDay.isValid() || !testDate.isValid() || testDate < birthDay) return -1;
    int years = testDate.year() - birthDay.year();
    // The year counts only once the birthday is reached: born 15 June 2010, a testing on 14 June
    // 2020 gives 10 - 1 = 9, and one on 15 June gives 10.
    if (testDate.month() < birthDay.month() ||
        (testDate.month() == birthDay.month() && testDate.day() < birthDay.day()))
        --years;
    return years;
}

bool OpenRsltTable(int noTest, const db::DatabasePtr& database, db::Table& table,
                   const QString& tableName) {
    try {
        table.close();
        if (database) table.setDatabase(database);
        table.setTableName(tableName);
        // The same table object may be reused: without the clearing branch, opening test 7 after
        // test 27 would keep "noExp=4" in force.
        const QString exp = TestCatalog::resultFilter(noTest);
        if (!exp.isEmpty()) {
            table.setFilter(exp);
            table.setFiltered(true);
        } else if (noTest > 0) {
            table.setFiltered(false);
            table.setFilter(QString());
        }
        table.open();
        return true;
    } catch (const db::Error&) {
        table.close();
        return false;
    }
}

}  // namespace UnitC0mm0n
