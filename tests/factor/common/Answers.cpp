/*
 * Packs the answers two to a character for storage and unpacks them again. Decoding also accepts
 * the older coding with one answer per half byte, and rewrites such a row in the current one so
 * that the caller can store it.
 */
#include "Answers.h"

namespace factor {

int ItemAnswers::answered() const {
    int n = 0;
    for (int i = 1; i <= items(); ++i)
        if (isAnswer(codes[i])) ++n;
    return n;
}

namespace {
// With both codes in 1..4 the result runs from 'a' for (1, 1) to 'p' for (4, 4).
char pairChar(int a, int b) { return char(a * 4 + b + 92); }
}  // namespace

QByteArray EncodeResp(const ItemAnswers& answers, int respLength) {
    QByteArray out(respLength, 'p');
    for (int k = 1; k <= respLength; ++k) {
        const int first = 2 * k - 1, second = 2 * k;
        const int a = first <= answers.items() ? answers.at(first) : kUnanswered;
        const int b = second <= answers.items() ? answers.at(second) : kUnanswered;
        out[k - 1] = pairChar(a, b);
    }
    return out;
}

DecodedResp DecodeResp(const QByteArray& stored, int items, int respLength) {
    DecodedResp d;
    d.answers = ItemAnswers(items);
    QByteArray resp = stored.left(250);
    resp.resize(respLength, '\0');
    // An older byte of two codes up to 4 is at most 0x44 = 68, while pair characters start at 97,
    // so the first byte decides for the row. An empty value is padded with zeros and therefore
    // counts as older.
    const bool pairCoded = respLength > 0 && quint8(resp[0]) > 68;
    for (int k = 1; k <= respLength; ++k) {
        const int c = quint8(resp[k - 1]);
        int a, b;
        if (pairCoded) {
            // A character outside 'a'..'p' is damage, not a pair of answers.
            const bool valid = c >= 97 && c <= 112;
            a = valid ? (c - 97) / 4 + 1 : kUnanswered;
            b = valid ? (c - 97) % 4 + 1 : kUnanswered;
        } else {
            a = c >> 4;
            b = c & 15;
        }
        if (2 * k > items) b = kUnanswered;
        // Codes outside 1..4 (a damaged row) count as unanswered rather than as answers.
        if (a < 1 || a > 4) a = kUnanswered;
        if (b < 1 || b > 4) b = kUnanswered;
        if (2 * k - 1 <= items) d.answers.set(2 * k - 1, quint8(a));
        if (2 * k <= items) d.answers.set(2 * k, quint8(b));
        if (!pairCoded) resp[k - 1] = pairChar(a, b);
    }
    d.answered = d.answers.answered();
    d.converted = !pairCoded;
    d.resp = resp;
    return d;
}

}  // namespace factor
