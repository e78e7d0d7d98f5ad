#include "framework/core/RespCodes.h"

#include <gtest/gtest.h>

using namespace quest;

namespace {

const PairCoding kThree{3, 51};  // two answers and "unanswered"
const PairCoding kFour{4, 68};   // three answers and "unanswered"

}  // namespace

TEST(PairCode, EveryPairRoundTripsInBothCodings) {
    for (const PairCoding& c : {kThree, kFour}) {
        Codes codes;
        for (int a = 1; a <= c.codes; ++a)
            for (int b = 1; b <= c.codes; ++b) codes << quint8(a) << quint8(b);
        const QByteArray resp = EncodePairCode(codes, c);
        EXPECT_EQ(resp.front(), 'a');
        EXPECT_EQ(resp.back(), c.blank());
        const DecodedCodes d = DecodePairCode(resp, codes.size(), c);
        EXPECT_EQ(d.codes, codes);
        EXPECT_FALSE(d.olderForm);
    }
    EXPECT_EQ(kThree.blank(), 'i');
    EXPECT_EQ(kFour.blank(), 'p');
}

TEST(PairCode, CodesOutsideTheAnswersAreStoredAsUnanswered) {
    EXPECT_EQ(EncodePairCode({0, 1, 7, 2}, kThree), QByteArray("gh"));
    // An odd item count leaves the last half unanswered.
    EXPECT_EQ(EncodePairCode({1, 2, 3}, kFour), QByteArray("bl"));
}

// The first character decides the form: up to the limit the row is in the older form.
TEST(PairCode, OlderFormIsRecognisedByItsFirstCharacter) {
    const struct {
        PairCoding coding;
        char first;
        bool older;
    } cases[] = {
        {kThree, '3', true},
        {kThree, '4', false},
        {kFour, 'D', true},
        {kFour, 'E', false},
    };
    for (const auto& c : cases) {
        QByteArray resp(4, c.coding.blank());
        resp[0] = c.first;
        EXPECT_EQ(DecodePairCode(resp, 8, c.coding).olderForm, c.older) << c.first;
    }
}

TEST(PairCode, OlderFormReadsTheHalvesAndItsDamageAsUnanswered) {
    // Halves 1/2, 3/1, 0/5 (0 and 5 are no codes of a three-code item).
    const QByteArray older("\x12\x31\x05", 3);
    const DecodedCodes d = DecodePairCode(older, 6, kThree);
    EXPECT_TRUE(d.olderForm);
    EXPECT_EQ(d.codes, (Codes{1, 2, 3, 1, 3, 3}));
    EXPECT_EQ(d.answered, 3);
    EXPECT_EQ(EncodePairCode(d.codes, kThree), QByteArray("bgi"));
}

TEST(PairCode, ShortOrDamagedRespLeavesItemsUnanswered) {
    // A Resp of another row's full length must not lend this one any answers.
    const DecodedCodes shortRow = DecodePairCode("a", 6, kFour);
    EXPECT_EQ(shortRow.codes, (Codes{1, 1, 4, 4, 4, 4}));
    EXPECT_EQ(shortRow.answered, 2);
    const DecodedCodes damaged = DecodePairCode("z`a", 6, kFour);
    EXPECT_EQ(damaged.codes, (Codes{4, 4, 4, 4, 1, 1}));
    EXPECT_EQ(DecodePairCode(QByteArray(), 4, kThree).answered, 0);
}
