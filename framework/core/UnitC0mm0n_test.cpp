/*
 * Exercises the shared helpers of namespace UnitC0mm0n, from parsing the start text to blobs,
 * display settings and result tables. Many helpers hand their results over in namespace globals
 * such as ParamNoT, SlctSbj and ScalesBuf, so tests plant a value there, call the helper and read
 * the global back. Tests that need tables derive from FrameworkFixture and often add rows through
 * one db::Table and check them through another, so that the compared values have gone through the
 * database. Pure conversions run as plain tests without one.
 */
#include "framework/core/UnitC0mm0n.h"

#include <gtest/gtest.h>

#include <QDir>

#include "db/Table.h"
#include "framework/testsupport/FrameworkFixture.h"
#include "text/Colors.h"
#include "text/Dates.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/core/ResultRows.h"

using namespace UnitC0mm0n;

// ---- Start parameter
// -----------------------------------------------------------------------------

TEST(ParseStartParam, ReadsThreeFieldsAndReturnsTheSubTest) {
    // The three numbers are what the parser must leave in the globals, subTest is what it must
    // return. In these cases the return value hangs on the third field alone: 12 gives 2, 3 gives
    // 3, 28 gives 28, while 17, 20 and 26 give 1.
    struct Case {
        QString text;
        int noT, noSbj, noTest, subTest;
    };
    // Text behind the third bar is ignored, and an empty text is no error but stands for 0, 0, 1.
    // In the longest case 4 + 57 + 3 characters put the closing bar exactly on the 64th.
    const Case cases[] = {
        {u"12|5|17|"_qs, 12, 5, 17, 1},
        {u"0|5|12|"_qs, 0, 5, 12, 2},
        {u"0|5|19|"_qs, 0, 5, 19, 0},
        {u"0|5|20|"_qs, 0, 5, 20, 1},
        {u"0|5|26|"_qs, 0, 5, 26, 1},
        {u"0|5|3|"_qs, 0, 5, 3, 3},
        {u"0|5|23|"_qs, 0, 5, 23, 4},
        {u"0|5|25|"_qs, 0, 5, 25, 5},
        {u"0|5|28|"_qs, 0, 5, 28, 28},
        {u"7|9|11|anything after"_qs, 7, 9, 11, 1},
        {u""_qs, 0, 0, 1, 1},
        // The three fields may use the whole 64 characters.
        {u"1|2|"_qs + QString(57, u'0') + u"17|"_qs, 1, 2, 17, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // No case expects -5, so a global the parser did not set fails the comparison instead of
        // passing on a value left by the case before.
        ParamNoT = ParamNoSbj = ParamNoTest = -5;
        EXPECT_EQ(ParseStartParam(c.text), c.subTest);
        EXPECT_EQ(ParamNoT, c.noT);
        EXPECT_EQ(ParamNoSbj, c.noSbj);
        EXPECT_EQ(ParamNoTest, c.noTest);
    }
}

TEST(ParseStartParam, MalformedTextsFailWithAMessage) {
    // The long case has one zero more than its accepted twin: 4 + 58 + 3 = 65 characters.
    const QString cases[] = {
        u"a|5|17|"_qs,
        u"1||17|"_qs,
        u"1|5|17"_qs,  // third field not closed
        u"1|5"_qs,
        u"1,5,17"_qs,
        u"1|2|"_qs + QString(58, u'0') + u"17|"_qs,  // third "|" behind the 64th character
        u"99999999999|5|17|"_qs,                     // does not fit an integer
    };
    // A text such as 1||17| breaks after its first field was readable, so finding ParamNoT at 0
    // shows that the 1 was not kept. The default of the third global is 1, not 0.
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        try {
            ParseStartParam(text);
            // Reached only when the parser accepted the text. An exception other than
            // StartParamError would leave the loop and fail the test as well.
            ADD_FAILURE() << "no error";
        } catch (const StartParamError& e) {
            EXPECT_TRUE(e.message().contains(u"параметр"_qs));
        }
        // A failed parse leaves the defaults, never half-read values.
        EXPECT_EQ(ParamNoT, 0);
        EXPECT_EQ(ParamNoSbj, 0);
        EXPECT_EQ(ParamNoTest, 1);
    }
}

// ---- Selection
// -------------------------------------------------------------------------------------

TEST(SlctSbj, ToggleAndFind) {
    // Toggling removes a number that is present and appends one that is absent. The order is
    // therefore not restored: 5 leaves the middle and comes back at the end.
    SlctSbj = {3, 5, 8};
    ToggleSlctSbj(5);
    EXPECT_EQ(SlctSbj, (QVector<int>{3, 8}));
    ToggleSlctSbj(5);
    EXPECT_EQ(SlctSbj, (QVector<int>{3, 8, 5}));
    // The result is a zero-based position in the list, with -1 for a number that is not selected.
    EXPECT_EQ(FindSlctSbj(8), 1);
    EXPECT_EQ(FindSlctSbj(4), -1);
    SlctSbj = {7};
    ToggleSlctSbj(7);
    EXPECT_TRUE(SlctSbj.isEmpty());
    EXPECT_EQ(FindSlctSbj(7), -1);
}

class SelectionFilter : public FrameworkFixture {};

TEST_F(SelectionFilter, RestrictsWithinTheFilterInForceAndRestoresIt) {
    const auto ids = addSubjects(QStringList(10, NewTestStatus()));  // even ids have StrComm=1
    db::Table t(db, u"tblSubjects"_qs);
    t.setFilter(u"(StrComm=1)"_qs);
    t.setFiltered(true);
    t.open();
    ASSERT_EQ(t.recordCount(), 5);
    // The cursor starts on the second of the two subjects that will remain, so a filter change
    // that merely landed on the first row would be noticed.
    t.locate(u"NoSbj"_qs, ids[7]);

    SlctSbj = {ids[3], ids[4], ids[7]};  // ids[4] (StrComm=0) lies outside the filter
    // The count is a separate global that does not follow the list, so it has to be set whenever
    // SlctSbj is.
    SlctCount = SlctSbj.size();
    // The selection is joined to the old filter with "and", and the whole "or" list is bracketed
    // so that it cannot widen that filter. The number of ids[4] is left out of the text
    // altogether.
    FilterSlctSbj(t);
    EXPECT_EQ(t.filter(),
              QStringLiteral("(StrComm=1) and ((noSbj=%1) or (noSbj=%2))").arg(ids[3]).arg(ids[7]));
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.asInt(u"NoSbj"_qs), ids[7]);  // the cursor stays on its subject

    RestoreSbjFilter(t);
    EXPECT_EQ(t.filter(), u"(StrComm=1)"_qs);
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(SelectionFilter, UnfilteredTableAndEmptySelection) {
    const auto ids = addSubjects(QStringList(4, NewTestStatus()));
    db::Table t(db, u"tblSubjects"_qs);
    t.open();

    SlctSbj.clear();
    SlctCount = 0;
    // With nothing selected the filter stays off rather than hiding all rows, and the restore that
    // follows must cope with having nothing saved.
    FilterSlctSbj(t);
    EXPECT_FALSE(t.filtered());
    RestoreSbjFilter(t);
    EXPECT_FALSE(t.filtered());
    EXPECT_EQ(t.recordCount(), 4);

    // Only the first SlctCount entries count, and unknown subjects are skipped.
    SlctSbj = {ids[1], 999, ids[2]};
    // Of the three entries ids[1] is found, 999 is unknown and ids[2] lies behind the count, which
    // leaves a single term without outer brackets.
    SlctCount = 2;
    FilterSlctSbj(t);
    EXPECT_EQ(t.filter(), QStringLiteral("(noSbj=%1)").arg(ids[1]));
    EXPECT_EQ(t.recordCount(), 1);
    RestoreSbjFilter(t);
    EXPECT_FALSE(t.filtered());
    EXPECT_EQ(t.recordCount(), 4);

    // None found: nothing changes and there is nothing to undo.
    t.setFilter(u"(StrComm=1)"_qs);
    SlctSbj = {999};
    SlctCount = 1;
    FilterSlctSbj(t);
    EXPECT_EQ(t.filter(), u"(StrComm=1)"_qs);
    EXPECT_FALSE(t.filtered());
    // The filter is changed between the two calls to show that the restore does not write back a
    // text remembered from an earlier round.
    t.setFilter(u"(StrComm=0)"_qs);
    RestoreSbjFilter(t);
    EXPECT_EQ(t.filter(), u"(StrComm=0)"_qs);
}

// ---- Blobs
// -------------------------------------------------------------------------------------------

class Blobs : public FrameworkFixture {
  protected:
    // Adds one result row for subject 1. A null array leaves the Scales column untouched, so
    // QByteArray() makes a row without a blob.
    void addRslt(const QByteArray& scales) {
        db::Table t(db, u"JandorRslt"_qs);
        t.open();
        t.append();
        t.setValue(u"NoSubject"_qs, 1);
        if (!scales.isNull()) t.setBytes(u"Scales"_qs, scales);
        t.post();
    }
};

TEST_F(Blobs, ScalesAreLittleEndianWordsAndShortBlobsLeaveNothingBehind) {
    addRslt(QByteArray());
    addRslt(QByteArray::fromHex("0200ffff"));  // two words: 2, -1
    addRslt(QByteArray::fromHex("05"));        // one odd byte
    // A table opened afresh stands on the first row, the one without a blob; next() then leads to
    // the two short blobs in the order they were added.
    db::Table t(db, u"JandorRslt"_qs);
    t.open();

    // Write a full buffer into row 1 and check the stored bytes.
    for (int i = 0; i < kScalesWords; ++i) ScalesBuf[i] = static_cast<qint16>(i * 1000 - 16000);
    ASSERT_TRUE(ReadWriteScales('w', t));
    const QByteArray stored = t.asBytes(u"Scales"_qs);
    // 33 words of two bytes make 66. The low byte comes first: -16000 is 0xC180 and is stored as
    // 80 c1, -15000 is 0xC568 and is stored as 68 c5.
    ASSERT_EQ(stored.size(), 66);
    EXPECT_EQ(stored.left(4), QByteArray::fromHex("80c168c5"));  // -16000, -15000
    // None of the written values is 7, so a read that left words alone would show.
    ScalesBuf.fill(7);
    ASSERT_TRUE(ReadWriteScales('r', t));
    for (int i = 0; i < kScalesWords; ++i) EXPECT_EQ(ScalesBuf[i], i * 1000 - 16000);

    // A short blob read after a full one: its words, then zeros.
    t.next();
    ASSERT_TRUE(ReadWriteScales('r', t));
    EXPECT_EQ(ScalesBuf[0], 2);
    EXPECT_EQ(ScalesBuf[1], -1);
    // Before this read ScalesBuf[2] held -14000 from the full row. Without clearing the rest of
    // the buffer, one subject's values would turn up in the next one's result.
    for (int i = 2; i < kScalesWords; ++i) EXPECT_EQ(ScalesBuf[i], 0) << i;
    t.next();
    ASSERT_TRUE(ReadWriteScales('r', t));
    // The single byte 05 is taken as the low half of word 0, with a high half of zero.
    EXPECT_EQ(ScalesBuf[0], 5);
    EXPECT_EQ(ScalesBuf[1], 0);
}

TEST_F(Blobs, EmptyScalesReadAsZeros) {
    addRslt(QByteArray());
    db::Table t(db, u"JandorRslt"_qs);
    t.open();
    // A missing blob counts as a successful read, so the old contents must be replaced by zeros
    // and not just left with a true result.
    ScalesBuf.fill(9);
    EXPECT_TRUE(ReadWriteScales('r', t));
    for (qint16 w : ScalesBuf) EXPECT_EQ(w, 0);
}

TEST_F(Blobs, DatabaseErrorsGiveFalseAndNoHalfWrittenRow) {
    // A result table without Scales: both directions fail cleanly.
    db::Table t(db, u"ptsdRslt"_qs);
    t.open();
    t.append();
    t.setValue(u"NoExp"_qs, 4);
    t.post();
    EXPECT_FALSE(ReadWriteScales('r', t));
    // The failed write must also give up the edit it may have begun: the table has to be back in
    // Browse. The failure is told by the return value alone, as no message is shown.
    EXPECT_FALSE(ReadWriteScales('w', t));
    EXPECT_EQ(t.state(), db::TableState::Browse);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Blobs, ValSclRoundTrip) {
    db::Table t(db, u"TblSpScale"_qs);
    t.open();
    t.append();
    t.setValue(u"NameScl"_qs, u"Шкала"_qs);
    t.post();
    ClearValScl();
    ValSclBuf[0] = 1;
    // Setting the first and last of the 1024 words catches a blob cut short at either end; 1024
    // words of two bytes give the 2048 bytes checked below.
    ValSclBuf[1023] = -2;
    ASSERT_TRUE(ReadWriteValScl('w', t));
    EXPECT_EQ(t.asBytes(u"ValScl"_qs).size(), 2048);
    // Emptying the buffer makes sure that the values compared next come from the table.
    ClearValScl();
    ASSERT_TRUE(ReadWriteValScl('r', t));
    EXPECT_EQ(ValSclBuf[0], 1);
    EXPECT_EQ(ValSclBuf[1023], -2);
    EXPECT_EQ(ValSclBuf[500], 0);
}

// ---- Fonts and display settings -----------------------------------------------------------------

TEST(FontText, KnownTextAndRoundTripOfEveryStyle) {
    TFontSetting f;
    SetFontSetting(u"Arial"_qs, 12, 0, 204, text::clBlack, text::clBtnFace, 0, f);
    // The text holds name, size, style, text colour, background, character set and a last number,
    // each closed by a bar. clBtnFace appears as a signed number: 0xFF00000F is -16777201.
    EXPECT_EQ(FontSettingToStr(f), u"Arial|12|"_qs + QChar(1) + u"|0|-16777201|204|0|"_qs);

    // Runs through all 16 combinations of four style bits, with the size changing along.
    for (int style = 0; style < 16; ++style) {
        TFontSetting in;
        SetFontSetting(u"Liberation Sans"_qs, 10 + style, style, 204, 0x808000, 0xFFFFFF, 3, in);
        const QString s = FontSettingToStr(in);
        // The style is stored as one character with code 1 + 2 * style: 3 becomes 7 and 15 becomes
        // 31. The codes stay below that of the bar, so a style cannot be taken for a separator.
        EXPECT_EQ(s.split(u'|')[2].at(0).unicode(), 1 + 2 * style);
        TFontSetting out;
        ASSERT_TRUE(StrToFontSetting(s, out));
        EXPECT_EQ(out, in) << style;
    }
    // Names are cut to 32 characters.
    SetFontSetting(QString(40, u'Ш'), 9, 0, 204, 0, 0, 0, f);
    EXPECT_EQ(f.Name.size(), 32);
}

TEST(FontText, DamagedTextsLeaveTheRecord) {
    TFontSetting keep;
    SetFontSetting(u"Arial"_qs, 12, fsBold, 204, 0, 0, 0, keep);
    const QString cases[] = {
        u""_qs, u"Arial|x|"_qs + QChar(1) + u"|0|0|204|0|"_qs,
        u"Arial|12|"_qs + QChar(1) + u"|0|0|204|"_qs,  // six tokens only
    };
    for (const QString& c : cases) {
        // A fresh copy for each text: the record must come out equal to keep, so the reader may
        // not assign fields before the whole text has proved readable.
        TFontSetting rec = keep;
        EXPECT_FALSE(StrToFontSetting(c, rec));
        EXPECT_EQ(rec, keep);
    }
}

TEST(FontText, ApplyToFont) {
    TFontSetting f;
    SetFontSetting(u"Liberation Serif"_qs, 14, fsBold | fsUnderline, 204, 0, 0, 0, f);
    QFont font;
    ApplyFontSetting(f, font);
    EXPECT_EQ(font.family(), u"Liberation Serif"_qs);
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
}

class DspSettings : public FrameworkFixture {
  protected:
    // Row i gets BtnSz 100 + i, so the size alone tells which row was loaded.
    void addInitRows(int n) {
        db::Table t(db, u"tblInit"_qs);
        t.open();
        for (int i = 1; i <= n; ++i) {
            t.append();
            t.setValue(u"NoFnt"_qs, i);
            t.setValue(u"BtnSz"_qs, 100 + i);
            t.post();
        }
    }
    // The three fonts differ in style, and the sizes and colours differ as well, so fields that
    // were swapped on the way to the table and back would not compare equal.
    static TDspSettings sample() {
        TDspSettings d;
        d.clWnd = text::clBtnFace;
        d.clFrm = 0x123456;
        d.TxtSz = 300;
        d.BtnSz = 120;
        SetFontSetting(u"Arial"_qs, 12, 0, 204, 0, text::clBtnFace, 0, d.FntTxt);
        SetFontSetting(u"Arial"_qs, 10, fsBold, 204, 0xFFFFFF, 0x808000, 0, d.FntPrss);
        SetFontSetting(u"Arial"_qs, 10, fsItalic, 204, 0, text::clBtnFace, 5, d.FntFree);
        d.Scr = 2;
        return d;
    }
};

TEST_F(DspSettings, WriteThenLoadTheRecordOfTheTest) {
    addInitRows(20);
    db::Table t(db, u"tblInit.DB"_qs);
    t.open();
    t.setRecNo(17);
    const TDspSettings d = sample();
    // Writes into the record the cursor stands on, here the 17th.
    WriteDspSettings(t, d);

    db::Table again(db, u"tblInit.DB"_qs);
    TDspSettings def;
    // Makes the defaults differ from the sample, so that falling back to them could not pass for a
    // successful load.
    def.TxtSz = 1;
    TDspSettings cur;
    BtnTxtWidth = 0;
    again.open();
    again.setRecNo(3);  // wherever the cursor stands
    // Loading goes to record 17 by itself and also copies BtnSz into the global BtnTxtWidth, which
    // was set to 0 above to make that visible.
    ASSERT_TRUE(LoadDspRecord(again, 17, def, cur));
    EXPECT_EQ(cur, d);
    EXPECT_EQ(BtnTxtWidth, 120);
}

TEST_F(DspSettings, TooFewRowsOrNoTableGiveTheDefaults) {
    TDspSettings def = sample();
    TDspSettings cur;
    db::Table missing(db, u"tblNone.DB"_qs);
    EXPECT_FALSE(LoadDspRecord(missing, 17, def, cur));
    EXPECT_EQ(cur, def);

    addInitRows(16);
    db::Table t(db, u"tblInit.DB"_qs);
    // cur already equals the defaults from the first half; it is reset so that the next comparison
    // proves a new assignment.
    cur = TDspSettings{};
    // The table has not been opened here, so the loader has to do it. With 16 rows record 17 is
    // refused, while 16, the last one, loads and gives 100 + 16.
    EXPECT_FALSE(LoadDspRecord(t, 17, def, cur));
    EXPECT_EQ(cur, def);
    EXPECT_TRUE(LoadDspRecord(t, 16, def, cur));
    EXPECT_EQ(cur.BtnSz, 116);
}

// ---- Test status, result tables, attribute tables, help -----------------------------------------

class CardAndTables : public FrameworkFixture {};

TEST_F(CardAndTables, WriteTestStatusLengthensAShortCardAndRefusesAPlaceBeyondIt) {
    // Places in the status count from 1, so place 17 is index 16.
    auto marked = [](int pos) {
        QString s = NewTestStatus();
        s[pos - 1] = u'*';
        return s;
    };
    struct Case {
        QString before;
        int pos;
        QString after;
    };
    const Case cases[] = {
        {NewTestStatus(), 17, marked(17)},
        {NewTestStatus(), 64, marked(64)},
        {u"000"_qs, 17, marked(17)},  // an older card with a short status: lengthened with "0"
        {QString(), 17, marked(17)},  // no status at all
        {QString(70, u'0'), 17, marked(17)},  // characters beyond 64 are dropped
    };
    QStringList initial;
    for (const Case& c : cases) initial << c.before;
    const auto ids = addSubjects(initial);
    db::Table t(db, u"tblSubjects"_qs);
    t.open();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        t.locate(u"NoSbj"_qs, ids[i]);
        WriteTestStatus(t, cases[i].pos, u'*');
        EXPECT_EQ(t.asString(u"Test"_qs), cases[i].after);
    }
    // A place outside the status cannot be stored, and the caller hears of it.
    t.locate(u"NoSbj"_qs, ids[0]);
    // 0 and 65 are the nearest places outside the valid range 1 to 64.
    for (int pos : {0, 65}) {
        const QString before = t.asString(u"Test"_qs);
        try {
            WriteTestStatus(t, pos, u'*');
            ADD_FAILURE() << pos;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().startsWith(u"Отметка о тестировании не записана"_qs));
        }
        EXPECT_EQ(t.asString(u"Test"_qs), before);
        EXPECT_EQ(t.state(), db::TableState::Browse);
    }
    // The expected texts above are built from NewTestStatus itself, so its own contents are pinned
    // down here.
    EXPECT_EQ(NewTestStatus(), QString(64, u'0'));
}

TEST_F(CardAndTables, TransactionKeepsAllOrNothingAndTheTablesShowWhatIsStored) {
    addSubjects({u"0"_qs});
    db::Table sbj(db, u"tblSubjects"_qs), rslt(db, u"JandorRslt"_qs);
    sbj.open();
    rslt.open();
    // The link limits rslt to the rows of the current subject. addRowAndMark sets no NoSubject,
    // yet its row is counted under the link afterwards.
    rslt.setMasterLink(&sbj, {u"NoSbj"_qs}, {u"NoSubject"_qs});
    auto addRowAndMark = [&](bool fail) {
        rslt.append();
        rslt.setValue(u"Summ"_qs, 5);
        PostOrCancel(rslt);
        sbj.edit();
        sbj.setValue(u"IntComm"_qs, 7);
        // The throw comes when the result row is already posted and the card is still being
        // edited, so the rollback has to deal with a finished post and an open edit at once.
        if (fail) throw db::Error(u"сбой"_qs);
        PostOrCancel(sbj);
    };
    EXPECT_THROW(InTransaction(sbj, rslt, [&] { addRowAndMark(true); }), db::Error);
    EXPECT_EQ(sbj.state(), db::TableState::Browse);
    EXPECT_EQ(sbj.asInt(u"IntComm"_qs), 0);
    EXPECT_TRUE(rslt.isEmpty());  // the row the database no longer holds is gone from view

    InTransaction(sbj, rslt, [&] { addRowAndMark(false); });
    EXPECT_EQ(rslt.recordCount(), 1);
    EXPECT_EQ(sbj.asInt(u"IntComm"_qs), 7);

    // A post the database refuses leaves the table as it was.
    db->executeScript(
        u"CREATE TRIGGER no_summ BEFORE UPDATE ON JandorRslt BEGIN SELECT RAISE(ABORT, 'x'); END;"_qs);
    // The trigger fires on updates only, so the insert above went through and this change of an
    // existing row is what gets refused.
    rslt.edit();
    rslt.setValue(u"Summ"_qs, 9);
    EXPECT_THROW(PostOrCancel(rslt), db::Error);
    EXPECT_EQ(rslt.state(), db::TableState::Browse);
    EXPECT_EQ(rslt.asInt(u"Summ"_qs), 5);
}

TEST_F(CardAndTables, OpenRsltTableFiltersSharedTables) {
    db::Table p(db, u"ptsdRslt"_qs);
    p.open();
    // Only the two rows with 9 belong to entry 28; 4 and 11 must drop out.
    for (int exp : {4, 9, 9, 11}) {
        p.append();
        p.setValue(u"NoExp"_qs, exp);
        p.post();
    }
    db::Table t;
    ASSERT_TRUE(OpenRsltTable(28, db, t, RsltTblNames[28] + u".db"_qs));
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.filter(), u"noExp=9"_qs);
    // No database is passed, so the table keeps the one from the call before. The filter from
    // entry 28 must go, or rows of the new table would be hidden.
    ASSERT_TRUE(OpenRsltTable(17, nullptr, t, RsltTblNames[17] + u".db"_qs));
    EXPECT_FALSE(t.filtered());
    EXPECT_TRUE(t.isOpen());
    // 0 leaves the filter alone.
    t.setFilter(u"NoSubject=1"_qs);
    t.setFiltered(true);
    ASSERT_TRUE(OpenRsltTable(0, nullptr, t, u"ptsdRslt"_qs));
    EXPECT_TRUE(t.filtered());
    // The table was open before this call; a failed opening reports false and leaves it closed,
    // not on its former contents.
    EXPECT_FALSE(OpenRsltTable(17, nullptr, t, u"NoSuchRslt.db"_qs));
    EXPECT_FALSE(t.isOpen());
}

TEST_F(CardAndTables, OpenProGroupUsesTheGroupOrder) {
    db->executeScript(u"DROP TABLE ProGroup1;"_qs);  // a list whose table is missing
    db::Table t(db, u"tblSubjects"_qs);
    t.open();
    // The list number is not the number in the table name: list 1 lives in ProGroup3, and list 5
    // in the ProGroup1 dropped above. The table is open on tblSubjects and is turned to the new
    // one.
    OpenProGroup(1, t);
    EXPECT_TRUE(t.isOpen());
    EXPECT_EQ(t.tableName(), u"ProGroup3.db"_qs);
    EXPECT_THROW(OpenProGroup(5, t), db::Error);  // ProGroup1 is not in this fixture
}

TEST_F(CardAndTables, SubjectAttributeIsTheValueOfItsListOrEmpty) {
    db->executeScript(u"DROP TABLE ProGroup1;"  // a list whose table is missing
                      u"INSERT INTO ProGroup3 (NoPro, Prof) VALUES (1, 'не указано'), (2, 'высшее');"_qs);
    db::Table sbj(db, u"tblSubjects"_qs), values(db, u"ProGroup3"_qs);
    sbj.open();
    EXPECT_EQ(SubjectAttribute(sbj, 1, values), QString());  // no subject
    sbj.append();
    // Group1 holds the NoPro of a value in its list, so 2 leads to the second row inserted above.
    sbj.setValue(u"Group1"_qs, 2);
    sbj.setValue(u"Group5"_qs, 1);
    sbj.post();
    EXPECT_EQ(SubjectAttribute(sbj, 1, values), u"высшее"_qs);  // list 1 is ProGroup3
    // Unlike OpenProGroup, this lookup answers a missing list table with an empty text instead of
    // an exception.
    EXPECT_EQ(SubjectAttribute(sbj, 5, values), QString());     // ProGroup1 is missing here
    sbj.edit();
    sbj.setValue(u"Group1"_qs, 9);
    sbj.post();
    EXPECT_EQ(SubjectAttribute(sbj, 1, values), QString());  // no such value
}

TEST_F(CardAndTables, MissingHelpFileIsReportedByName) {
    HelpOpened = true;
    // The last argument, 4, picks the page named in the message. HelpOpened was set to true
    // beforehand so that its reset can be seen.
    ShowHelpTopic(17, base, 4);
    EXPECT_FALSE(HelpOpened);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], u"Файл справки JandorHelp/4.html не найден."_qs);
    // Canonical paths are compared because the fixture's directory may be reached through a
    // symbolic link.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(base).canonicalPath());
}

TEST(PanelColor, SetPanelColor) {
    EXPECT_EQ(SetPanelColor(), 0xF0DCCD);
    EXPECT_EQ(PanelColor, 0xF0DCCD);
    // The number keeps blue in its high byte: F0 is blue 240, DC green 220 and CD red 205, while
    // QColor takes red first.
    EXPECT_EQ(ToQColor(PanelColor), QColor(205, 220, 240));
}

TEST(AgeAtTesting, MonthsAtTestingAndTheirText) {
    EXPECT_EQ(CalcAgeMonths(QDate(1980, 3, 15), QDate(2005, 3, 15)), 300);
    // A date typed with a two-digit year that landed before the birth gives no age.
    EXPECT_EQ(CalcAgeMonths(QDate(1990, 5, 10), QDate(1905, 5, 10)), -1);
    EXPECT_EQ(CalcAgeMonths(QDate(), QDate(2005, 3, 15)), -1);
    EXPECT_EQ(CalcAgeMonths(QDate(1980, 3, 15), QDate()), -1);

    struct Case {
        int months;
        const char* text;
    };
    // The word for years follows Russian plural rules, which look at the last two digits: 21 takes
    // the singular, but 11, 111 and 113 take the form used for 0. 155 months are 12 * 12 + 11.
    const Case cases[] = {
        {300, "25 лет 0 мес"},  {301, "25 лет 1 мес"},  {12, "1 год 0 мес"},
        {29, "2 года 5 мес"},   {0, "0 лет 0 мес"},     {132, "11 лет 0 мес"},
        {155, "12 лет 11 мес"}, {168, "14 лет 0 мес"},  {252, "21 год 0 мес"},
        {264, "22 года 0 мес"}, {1332, "111 лет 0 мес"}, {1356, "113 лет 0 мес"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::ageText(c.months), QString::fromUtf8(c.text)) << c.months;
}

TEST(SexOfACard, WomanInEitherLetterCaseAnythingElseMan) {
    EXPECT_EQ(SexCode(u"ж"_qs), 1);
    EXPECT_EQ(SexCode(u"Ж"_qs), 1);
    EXPECT_EQ(SexCode(u"м"_qs), 0);
    EXPECT_EQ(SexCode(u"М"_qs), 0);
    EXPECT_EQ(SexCode(QString()), 0);
    // The whole text is compared, so a longer text beginning with the right letter does not count.
    EXPECT_EQ(SexCode(u"жм"_qs), 0);
}
