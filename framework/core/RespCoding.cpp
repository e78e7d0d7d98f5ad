#include "RespCoding.h"

namespace UnitC0mm0n {

namespace {

// The pair code's codes: 1 and 2 are answers, 3 is "unanswered".
constexpr int kPairCodes = 3;

quint8 pairCodeOrBlank(int code) { return quint8(code >= 1 && code <= kPairCodes ? code : kPairCodes); }
// An older row's half: code 0 stays (it counts as unanswered, and the export shows it as "0").
quint8 olderCodeOrBlank(int code) { return quint8(code <= kPairCodes ? code : kPairCodes); }

}  // namespace

QByteArray EncodePairResp(const quint8* answers, int pairCount) {
    QByteArray resp(pairCount, '\0');
    for (int i = 0; i < pairCount; ++i)
        resp[i] = char(93 + 3 * pairCodeOrBlank(answers[2 * i]) + pairCodeOrBlank(answers[2 * i + 1]));
    return resp;
}

void DecodePairResp(const QByteArray& resp, int pairCount, quint8* answers, bool* olderForm) {
    QByteArray text(pairCount, 'i');
    const QByteArray stored = resp.left(pairCount);
    text.replace(0, stored.size(), stored);
    const char* const codes = text.constData();
    const bool older = pairCount > 0 && quint8(codes[0]) <= 51;
    for (int i = 0; i < pairCount; ++i) {
        const int k = quint8(codes[i]);
        int a = kPairCodes, b = kPairCodes;
        // A damaged character or half reads as unanswered: kept as it was, it would be stored
        // as an answer by the next save.
        if (older) {
            a = olderCodeOrBlank(k >> 4);
            b = olderCodeOrBlank(k & 15);
        } else if (k >= 97 && k < 97 + kPairCodes * kPairCodes) {
            a = (k - 97) / kPairCodes + 1;
            b = (k - 97) % kPairCodes + 1;
        }
        answers[2 * i] = quint8(a);
        answers[2 * i + 1] = quint8(b);
    }
    if (olderForm) *olderForm = older;
}

QByteArray EncodeNibbleResp(const quint8* answers, int pairCount) {
    QByteArray resp(pairCount, '\0');
    for (int i = 0; i < pairCount; ++i)
        resp[i] = char(((answers[2 * i] & 15) << 4) | (answers[2 * i + 1] & 15));
    return resp;
}

void DecodeNibbleResp(const QByteArray& resp, int pairCount, char blank, quint8* answers) {
    QByteArray bytes(pairCount, blank);
    const QByteArray stored = resp.left(pairCount);
    bytes.replace(0, stored.size(), stored);
    for (int i = 0; i < pairCount; ++i) {
        const quint8 b = quint8(bytes[i]);
        answers[2 * i] = quint8(b >> 4);
        answers[2 * i + 1] = quint8(b & 15);
    }
}

}  // namespace UnitC0mm0n
