#pragma once
// The two common codings of the answers in a result row's Resp: the pair code (two answers of
// codes 1..3 per character, 'a' for 1 and 1 up to 'i' for two unanswered items) with its older
// one-byte-per-pair form, and the nibble code (two answers per byte, the first in the high half).

#include <QByteArray>

namespace UnitC0mm0n {

// Items 2i-1 and 2i (codes a, b) as the character 93 + 3a + b, i = 1..pairCount; a code
// outside 1..3 is stored as unanswered (3).
QByteArray EncodePairResp(const quint8* answers, int pairCount);
// Reads pairCount characters (a shorter Resp is completed with "i") into 2 × pairCount codes.
// A first character of code 51 or less marks the older one-byte-per-pair form, read here in
// memory only; olderForm tells which form it was. A character outside "a".."i", or a half of an
// older byte above 3, reads as unanswered (3); an older half of 0 stays 0.
void DecodePairResp(const QByteArray& resp, int pairCount, quint8* answers, bool* olderForm);

// Item 2k-1 in the high four bits of byte k and item 2k in the low four bits.
QByteArray EncodeNibbleResp(const quint8* answers, int pairCount);
// Reads pairCount bytes (a shorter Resp is completed with blank) into 2 × pairCount codes.
void DecodeNibbleResp(const QByteArray& resp, int pairCount, char blank, quint8* answers);

}  // namespace UnitC0mm0n
