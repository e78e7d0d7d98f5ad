#include "RespCoding.h"

namespace UnitC0mm0n {

QByteArray EncodePairResp(const quint8* answers, int pairCount) {
    QByteArray resp(pairCount, '\0');
    for (int i = 0; i < pairCount; ++i)
        resp[i] = char(93 + 3 * answers[2 * i] + answers[2 * i + 1]);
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
        if (older) {
            answers[2 * i] = quint8(k >> 4);
            answers[2 * i + 1] = quint8(k & 15);
        } else {
            // Truncating division keeps codes below "a" from wrapping into valid answers.
            answers[2 * i] = quint8((k - 97) / 3 + 1);
            answers[2 * i + 1] = quint8((k - 97) % 3 + 1);
        }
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
