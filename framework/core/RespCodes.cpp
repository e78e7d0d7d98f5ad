/*
 * Packs answer codes two to a character and unpacks them again, also from the older 4-bit form.
 * Encoding and the older-form reading share one range check, which turns a code outside 1..m into
 * the unanswered code m.
 */
#include "framework/core/RespCodes.h"

namespace quest {

namespace {

quint8 validOrBlank(int code, int m) { return quint8(code >= 1 && code <= m ? code : m); }

}  // namespace

QByteArray EncodePairCode(const Codes& codes, const PairCoding& coding) {
    const int m = coding.codes;
    const int items = codes.size();
    QByteArray resp((items + 1) / 2, coding.blank());
    for (int i = 0; i < resp.size(); ++i) {
        const int a = validOrBlank(codes[2 * i], m);
        const int b = 2 * i + 1 < items ? validOrBlank(codes[2 * i + 1], m) : m;
        // With m = 4, codes 1 and 2 give 97 + 0 + 1, "b"; a last item 3 without a partner gives 97
        // + 8 + 3, "l".
        resp[i] = char(97 + (a - 1) * m + (b - 1));
    }
    return resp;
}

QByteArray BlankPairCode(int items, const PairCoding& coding) {
    return QByteArray((items + 1) / 2, coding.blank());
}

DecodedCodes DecodePairCode(const QByteArray& resp, int items, const PairCoding& coding) {
    const int m = coding.codes;
    const int length = (items + 1) / 2;
    QByteArray text = BlankPairCode(items, coding);
    const QByteArray stored = resp.left(length);
    // Laid over a blank row, so a short Resp keeps blanks in its tail.
    text.replace(0, stored.size(), stored);

    DecodedCodes d;
    d.codes = Codes(items, quint8(m));
    d.olderForm = quint8(text[0]) <= coding.olderBelow;
    for (int i = 0; i < length; ++i) {
        const int k = quint8(text[i]);
        int a = m, b = m;
        if (d.olderForm) {
            a = validOrBlank(k >> 4, m);
            b = validOrBlank(k & 15, m);
        } else if (k >= 97 && k < 97 + m * m) {
            a = (k - 97) / m + 1;
            b = (k - 97) % m + 1;
        }
        d.codes[2 * i] = quint8(a);
        if (2 * i + 1 < items) d.codes[2 * i + 1] = quint8(b);
    }
    for (quint8 c : d.codes)
        if (c >= 1 && c < m) ++d.answered;
    return d;
}

}  // namespace quest
