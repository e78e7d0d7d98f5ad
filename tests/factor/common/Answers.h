#pragma once
// The answers of one testing and their coding in a result row's Resp field.

#include <QByteArray>
#include <QVector>

namespace factor {

inline constexpr quint8 kUnanswered = 4;

// One code per item, indexed 1..items, plus element 0 (read by empty key slots) and one spare
// element after the last item; 1..3 = the chosen answer, 4 = unanswered.
struct ItemAnswers {
    QVector<quint8> codes;

    ItemAnswers() = default;
    explicit ItemAnswers(int items) : codes(items + 2, kUnanswered) {}
    int items() const { return codes.size() - 2; }
    quint8 at(int item) const { return codes.value(item, kUnanswered); }
    void set(int item, quint8 code) { codes[item] = code; }
    void clear() { codes.fill(kUnanswered); }
    // Items answered 1..3 (AnsweredCount).
    int answered() const;
};

inline bool isAnswer(int code) { return code >= 1 && code <= 3; }

// Resp of a row: character k holds items 2k-1 and 2k as chr(a*4 + b + 92), so "p" is a pair
// with no answers. With an odd item count the last character's second half is always 4.
QByteArray EncodeResp(const ItemAnswers& answers, int respLength);

struct DecodedResp {
    ItemAnswers answers;
    int answered = 0;
    // The row was in the older coding (two answers per byte, first byte at most 'D'); resp
    // holds it converted and the caller writes it back.
    bool converted = false;
    QByteArray resp;
};

// Reads a stored Resp (cut to 250 characters, padded with code 0 to respLength).
DecodedResp DecodeResp(const QByteArray& stored, int items, int respLength);

}  // namespace factor
