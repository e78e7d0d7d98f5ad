#include <gtest/gtest.h>

#include "Answers.h"
#include "FactorDefs.h"

using namespace factor;

namespace {

ItemAnswers filled(int v, quint8 code) {
    ItemAnswers a(variantDef(v).items);
    for (int i = 1; i <= a.items(); ++i) a.set(i, code);
    return a;
}

}  // namespace

TEST(RespCoding, PairCodesAndLengths) {
    struct Case {
        int variant;
        quint8 code;
        char ch;  // every character of Resp
    };
    // Variant 1 and 2 have an even item count; "k" is the pair (3, 3), "a" (1, 1), "p" (4, 4).
    for (const Case& c : {Case{1, 1, 'a'}, Case{2, 3, 'k'}, Case{1, 4, 'p'}, Case{2, 2, 'f'}}) {
        const int len = variantDef(c.variant).respLength;
        const QByteArray resp = EncodeResp(filled(c.variant, c.code), len);
        EXPECT_EQ(resp, QByteArray(len, c.ch)) << c.variant << " " << int(c.code);
    }
}

TEST(RespCoding, OddItemCountAlwaysEndsWithAnUnansweredHalf) {
    for (int v : {3, 4}) {
        ItemAnswers a(variantDef(v).items);
        a.set(187, 1);
        a.codes[188] = 2;  // garbage in the spare element must not leak into Resp
        const QByteArray resp = EncodeResp(a, variantDef(v).respLength);
        ASSERT_EQ(resp.size(), 94);
        EXPECT_EQ(resp[93], 'd');
        const DecodedResp back = DecodeResp(resp, 187, 94);
        EXPECT_EQ(back.answers.at(187), 1);
        EXPECT_EQ(back.answered, 1);
    }
}

TEST(RespCoding, RoundTripKeepsEveryAnswer) {
    for (int v = 1; v <= 4; ++v) {
        const VariantDef& d = variantDef(v);
        ItemAnswers a(d.items);
        for (int i = 1; i <= d.items; ++i) a.set(i, quint8(i % 4 + 1));
        const DecodedResp back = DecodeResp(EncodeResp(a, d.respLength), d.items, d.respLength);
        EXPECT_FALSE(back.converted);
        for (int i = 1; i <= d.items; ++i) EXPECT_EQ(back.answers.at(i), a.at(i)) << v << ":" << i;
        EXPECT_EQ(back.answered, a.answered());
    }
}

TEST(RespCoding, NewRowReadsAsNoAnswers) {
    const DecodedResp d = DecodeResp(QByteArray(60, 'p'), 120, 60);
    EXPECT_EQ(d.answered, 0);
    EXPECT_FALSE(d.converted);
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(d.answers.at(i), kUnanswered);
}

TEST(RespCoding, OlderNibbleRowIsConverted) {
    QByteArray old(60, char(0x44));  // (4, 4) in the older coding
    old[0] = char(18);               // items 1, 2 = 1, 2
    old[1] = char(52);               // items 3, 4 = 3, 4
    const DecodedResp d = DecodeResp(old, 120, 60);
    EXPECT_TRUE(d.converted);
    EXPECT_EQ(d.answers.at(1), 1);
    EXPECT_EQ(d.answers.at(2), 2);
    EXPECT_EQ(d.answers.at(3), 3);
    EXPECT_EQ(d.answers.at(4), 4);
    EXPECT_EQ(d.answered, 3);
    EXPECT_TRUE(d.resp.startsWith("bl"));
    EXPECT_EQ(d.resp.mid(2), QByteArray(58, 'p'));
    // Read again it stays as it is.
    EXPECT_FALSE(DecodeResp(d.resp, 120, 60).converted);
}

TEST(RespCoding, ShortOrDamagedResp) {
    // A stored value shorter than the variant's length: the missing pairs count as unanswered.
    DecodedResp d = DecodeResp(QByteArray("aa"), 120, 60);
    EXPECT_EQ(d.answered, 4);
    EXPECT_EQ(d.answers.at(5), kUnanswered);
    EXPECT_EQ(d.resp.size(), 60);
    // Characters outside the code range never read as answers.
    d = DecodeResp(QByteArray("z`q"), 6, 3);
    EXPECT_EQ(d.answered, 0);
    // An empty value (null field) is an older-coded row of nothing.
    d = DecodeResp(QByteArray(), 120, 60);
    EXPECT_EQ(d.answered, 0);
    EXPECT_EQ(d.resp, QByteArray(60, 'p'));
}

TEST(RespCoding, AnsweredCountIgnoresUnanswered) {
    ItemAnswers a = filled(2, 3);
    a.set(77, kUnanswered);
    EXPECT_EQ(a.answered(), 141);
    const QByteArray resp = EncodeResp(a, 71);
    EXPECT_EQ(resp[38], char(4 * 4 + 3 + 92));  // item 77 is the first half of character 39
}
