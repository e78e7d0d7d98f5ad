/*
 * Judges whether the fields brought back for a test could have been written by that test's own
 * program. formOf turns the test number into a Form, whose read works out the count and complete
 * mark from the raw answers and whose sample builds matching fields for a wanted number of
 * answers. WpResultFault compares what read finds with the stored Summ and Cmplt. SampleWpResult
 * and WpResultUnits draw on the same table, so a changed entry reaches checking and sampling
 * together. Forms are built afresh for a call and keep no state between calls.
 */
#include "WpResultForms.h"

#include <algorithm>
#include <functional>

#include "BrantisScoring.h"
#include "DunvaleScoring.h"
#include "FerlinScoring.h"
#include "GavrelScoring.h"
#include "HestorScoring.h"
#include "JandorScoring.h"
#include "KelvorScoring.h"
#include "OrvathScoring.h"
#include "PtsdDefs.h"
#include "SaxtelScoring.h"
#include "TormicScoring.h"
#include "UnitC0mmCz.h"
#include "UnitC0mmLush.h"
#include "UnitC0mmRav.h"
#include "WexlinScoring.h"
#include "ZerrowScoring.h"
#include "Answers.h"
#include "FactorDefs.h"
#include "framework/core/TestCatalog.h"

namespace shell {

namespace {

// What the answers of a result give: the Summ and the complete mark the test's program would
// store with them.
struct Reading {
    qint64 summ = 0;
    bool complete = false;
};

// How one test stores its answers, seen from both sides. What sample makes for 0 to units answers
// has to pass read with the same count and mark, or WpResultFault would refuse the samples.
struct Form {
    int units = 0;
    // None when the answers are not in the test's coding.
    std::function<std::optional<Reading>(const WpResultFields&)> read;
    std::function<WpResultFields(int answered)> sample;
};

// A Resp is in a test's coding when it has the coding's length and reads back to the very
// bytes the program would write for what it read: a byte that codes no answer, an older form
// or a stray half would read as something else.
template <class Decode, class Encode>
bool canonical(const QByteArray& resp, int length, Decode decode, Encode encode) {
    // The length is compared first, so decode is not run on bytes of another size. A byte that
    // decode takes for a blank, say, fails here because encode then writes the blank's own byte in
    // its place.
    return resp.size() == length && encode(decode(resp)) == resp;
}

// The usual form: Summ counts the answered units, complete when all are.
template <class Answers, class Decode, class Encode, class Count, class Answer>
Form unitForm(int units, int length, Answers blank, Decode decode, Encode encode, Count count,
              Answer answer, std::function<bool(const QByteArray&)> codesValid = {}) {
    Form f;
    f.units = units;
    f.read = [=](const WpResultFields& r) -> std::optional<Reading> {
        if (!canonical(r.resp, length, decode, encode)) return std::nullopt;
        // An empty codesValid converts to false and the step is skipped. It is for a coding whose
        // decode passes raw codes through, where the round trip alone proves nothing about them.
        if (codesValid && !codesValid(r.resp)) return std::nullopt;
        const int n = count(decode(r.resp));
        return Reading{n, n == units};
    };
    f.sample = [=](int n) {
        Answers a = blank;
        for (int k = 1; k <= n; ++k) answer(a, k);
        WpResultFields r;
        r.resp = encode(a);
        // Counted from the answers by the function that read uses, not taken from n, so Summ and
        // the mark agree with the check.
        r.summ = count(a);
        r.cmplt = r.summ.toInt() == units;
        return r;
    };
    return f;
}

Form factorForm(int variant) {
    const factor::VariantDef& v = factor::variantDef(variant);
    const int items = v.items, length = v.respLength;
    return unitForm(
        items, length, factor::ItemAnswers(items),
        [=](const QByteArray& b) { return factor::DecodeResp(b, items, length).answers; },
        [=](const factor::ItemAnswers& a) { return factor::EncodeResp(a, length); },
        [](const factor::ItemAnswers& a) { return a.answered(); },
        [](factor::ItemAnswers& a, int k) { a.set(k, 1); });
}

template <class Answers>
void answerItem(Answers& a, int k, quint8 code) {
    a[size_t(k - 1)] = code;
}

// Both sub-tests share one Resp length and one answer array; sub tells decoding and scoring which
// of them the bytes belong to.
Form wexlinForm(int sub) {
    const int items = wexlin::subTest(sub).itemCount;
    return unitForm(
        items, wexlin::kRespLength, wexlin::blankAnswers(),
        [=](const QByteArray& b) { return wexlin::DecodeResp(sub, b); },
        [](const wexlin::Answers& a) { return wexlin::EncodeResp(a); },
        [=](const wexlin::Answers& a) { return wexlin::CalcRawScores(sub, a).answered; },
        [](wexlin::Answers& a, int k) { answerItem(a, k, wexlin::kYes); });
}

// The matrices: one character per item; the two-set form packs the sets' counts into Summ. A
// time limit that ran out ends a testing as complete with items left.
Form matricesForm(int noTest) {
    // Test 10 has a variant of its own, the other numbers are looked up. The lambdas keep this
    // pointer and not a copy, so the variant has to outlive the Form.
    const matrices::Variant* v =
        noTest == 10 ? &matrices::quildenVariant() : matrices::quilmarVariantForTest(noTest);
    const int items = v->itemCount;
    Form f;
    f.units = items;
    f.read = [=](const WpResultFields& r) -> std::optional<Reading> {
        if (r.resp.size() != items) return std::nullopt;
        // '0' stands for an item without an answer and is let through beside the answer
        // characters; one other character refuses the whole result.
        for (char c : r.resp)
            if (c != '0' && !matrices::IsAnswerChar(c)) return std::nullopt;
        matrices::Testing t(*v);
        matrices::RowImage row;
        row.resp = r.resp;
        row.tmLmt = int(r.tmLmt);
        row.time = int(r.time);
        t.readRow(row);
        // The first set's count goes above the low byte: 12 and 30 answered give 12 * 256 + 30 =
        // 3102. Both sets have to be complete by the testing's own rule.
        if (v->twoSets)
            return Reading{t.setAnswered[1] * 256 + t.setAnswered[2], t.setComplete(1) && t.setComplete(2)};
        // The limit is multiplied by 60 before it is compared with the time used, so a limit of 20
        // is reached at 1200. A limit of 0 or less ends nothing, and then just a full count
        // completes the testing.
        const int lmt = t.cond.tmLmt[0];
        return Reading{t.answeredCount,
                       t.answeredCount == items || (lmt > 0 && r.time >= qint64(lmt) * 60)};
    };
    f.sample = [=](int n) {
        WpResultFields r;
        r.resp = QByteArray(n, '1') + QByteArray(items - n, '0');
        // The first 12 items belong to the first set: n = 15 gives 12 * 256 + 3 = 3075, n = 5
        // gives 5 * 256 = 1280.
        r.summ = v->twoSets ? std::min(n, 12) * 256 + std::max(n - 12, 0) : n;
        r.cmplt = n == items;
        return r;
    };
    return f;
}

// Two colour rankings of eight; Summ counts the valid ones. A ranking is all eight colours or
// not begun.
Form varnelForm() {
    Form f;
    f.units = 2;
    f.read = [](const WpResultFields& r) -> std::optional<Reading> {
        if (r.resp.size() != 16) return std::nullopt;
        int valid = 0;
        for (int k = 0; k < 2; ++k) {
            // Bytes 0..7 hold the first ranking and 8..15 the second. A blank half adds nothing
            // and is accepted, so one finished ranking reads as a count of 1, not complete; a
            // half-made one refuses the result.
            const QByteArray choice = r.resp.mid(8 * k, 8);
            if (varnel::IsValidChoice(choice))
                ++valid;
            else if (choice != varnel::BlankChoice())
                return std::nullopt;
        }
        return Reading{valid, valid == 2};
    };
    f.sample = [](int n) {
        WpResultFields r;
        for (int k = 0; k < 2; ++k) r.resp += k < n ? QByteArray("01234567") : varnel::BlankChoice();
        r.summ = n;
        r.cmplt = n == 2;
        return r;
    };
    return f;
}

// The portraits: Summ counts the picks; complete with 24, or 48 with the background plan.
Form marvikForm() {
    Form f;
    // The smaller plan's count. A sample thus stops at 24 picks, though read leaves it to the
    // response itself which plan makes it complete.
    f.units = marvik::CompletePickCount(false);
    const auto decode = [](const QByteArray& b) {
        marvik::CzResponse c;
        c.loadResp(b);
        return c;
    };
    f.read = [=](const WpResultFields& r) -> std::optional<Reading> {
        if (!canonical(r.resp, marvik::kRespLength, decode,
                       [](const marvik::CzResponse& c) { return c.respText(); }))
            return std::nullopt;
        marvik::CzResponse c = decode(r.resp);
        // Each series' counter holds its picks, as the testing keeps them.
        c.RecountPicks();
        // Saved before CountPicksByClass puts its own count into the same field. The two ways of
        // counting have to agree, or the result is refused.
        const int counted = c.PickCount;
        c.CountPicksByClass();
        if (counted != c.PickCount) return std::nullopt;
        return Reading{c.PickCount, c.complete()};
    };
    f.sample = [](int n) {
        marvik::CzResponse c;
        // Four foreground picks per series, codes 1..4 on the series' first portraits.
        for (int k = 0; k < n; ++k) {
            // k = 5 is the second pick of series 2 (5 / 4 + 1 and 5 % 4 + 1), and 24 picks fill
            // six series.
            const int series = k / 4 + 1, pick = k % 4 + 1;
            c.PickCode(pick, series, pick);
            // Place 0 of a series holds its number of picks; rewritten with each pick, it ends as
            // the number made in that series.
            c.PickCode(pick, series, 0);
        }
        c.CountPicksByClass();
        WpResultFields r;
        r.resp = c.respText();
        r.summ = c.PickCount;
        r.cmplt = c.complete();
        return r;
    };
    return f;
}

// The post-traumatic battery keeps its answers in SclScrVal: one code 1..options per item, 0
// for none, and their count in the record's first byte.
Form ptsdForm(int noTest) {
    // The catalog row's noExp picks the instrument, so noTest must be one of the battery's tests.
    // The lambdas copy the instrument and hold no reference to it.
    const ptsd::Instrument& in = ptsd::instrument(TestCatalog::row(noTest).noExp);
    Form f;
    f.units = in.items;
    f.read = [in](const WpResultFields& r) -> std::optional<Reading> {
        const ptsd::SclScrRecord rec = ptsd::SclScrRecord::fromBytes(r.sclScrVal);
        if (rec.toBytes() != r.sclScrVal) return std::nullopt;
        int n = 0;
        // Runs past the instrument's own last item to the end of the record, so that a code left
        // there refuses the result instead of being overlooked.
        for (int k = 1; k <= ptsd::kMaxItems; ++k) {
            const int code = rec.answerCodes[size_t(k)];
            // The additional answer after the last item is the instrument's own.
            if (k == in.items + 1) continue;
            if (code == 0) continue;
            if (k > in.items || code > in.options) return std::nullopt;
            ++n;
        }
        // A count byte at odds with the codes, such as 17 stored with 16 codes found, is refused
        // before Summ is compared.
        if (rec.answeredItems != n) return std::nullopt;
        return Reading{n, n == in.items};
    };
    f.sample = [in](int n) {
        ptsd::SclScrRecord rec;
        for (int k = 1; k <= n; ++k) rec.answerCodes[size_t(k)] = 1;
        rec.answeredItems = n;
        WpResultFields r;
        r.sclScrVal = rec.toBytes();
        r.summ = n;
        r.cmplt = n == in.items;
        return r;
    };
    return f;
}

// The one link between test numbers and codings. A unit need not be one byte of Resp: tests 6, 16
// and 17 pass an item count and a pair count, test 26 counts situations. A test without an entry
// has its results refused and 0 units.
std::optional<Form> formOf(int noTest) {
    switch (noTest) {
        case 1: case 2: case 3: case 4:
            return factorForm(noTest);
        case 5:
            return unitForm(
                tormic::kItemCount, tormic::kRespLength, tormic::blankAnswers(),
                [](const QByteArray& b) { return tormic::DecodeResp(b); },
                [](const tormic::Answers& a) { return tormic::EncodeResp(a); },
                [](const tormic::Answers& a) { return tormic::rowContent(a).answered; },
                [](tormic::Answers& a, int k) { answerItem(a, k, tormic::kYes); });
        case 6:
            return unitForm(
                orvath::kItemCount, orvath::kPairCount, orvath::blankAnswers(),
                [](const QByteArray& b) { return orvath::DecodeResp(b); },
                [](const orvath::Answers& a) { return orvath::EncodeResp(a); },
                [](const orvath::Answers& a) { return orvath::countAnswered(a); },
                [](orvath::Answers& a, int k) { answerItem(a, k, orvath::kYes); });
        case 7:
            return unitForm(
                dunvale::kItemCount, dunvale::kRespLength, dunvale::freshAnswers(),
                [](const QByteArray& b) { return dunvale::DecodeResp(b); },
                [](const dunvale::Answers& a) { return dunvale::EncodeResp(a); },
                [](const dunvale::Answers& a) { return dunvale::countAnswered(a); },
                [](dunvale::Answers& a, int k) { dunvale::setAnswerBits(a, k, dunvale::optionBit(1)); });
        case 9:
            return unitForm(
                gavrel::kItemCount, gavrel::kRespLength, gavrel::blankAnswers(),
                [](const QByteArray& b) { return gavrel::DecodeResp(b); },
                [](const gavrel::Answers& a) { return gavrel::EncodeResp(a); },
                [](const gavrel::Answers& a) { return gavrel::rowContent(a).answered; },
                [](gavrel::Answers& a, int k) { answerItem(a, k, gavrel::kYes); });
        case 10: case 11: case 12: case 13: case 23: case 25:
            return matricesForm(noTest);
        case 14:
            return varnelForm();
        case 15:
            return unitForm(
                saxtel::kPages, saxtel::kSlots, saxtel::Answers{},
                [](const QByteArray& b) { return saxtel::DecodeResp(b); },
                [](const saxtel::Answers& a) { return saxtel::EncodeResp(a); },
                [](const saxtel::Answers& a) { return saxtel::AnsweredPages(a); },
                [](saxtel::Answers& a, int page) {
                    // The unit is a page: its number is turned into a pass and a topic, and those
                    // into the place of the page's slot 1. The sample fills just that one.
                    a[size_t(saxtel::SlotIndex(saxtel::PagePass(page), saxtel::PageTopic(page), 1))] = 1;
                });
        case 16:
            return unitForm(
                zerrow::kItemCount, zerrow::kPairCount, zerrow::blankAnswers(),
                [](const QByteArray& b) { return zerrow::DecodeResp(b); },
                [](const zerrow::Answers& a) { return zerrow::EncodeResp(a); },
                [](const zerrow::Answers& a) { return zerrow::countAnswered(a); },
                [](zerrow::Answers& a, int k) { answerItem(a, k, zerrow::kTrue); });
        case 17:
            return unitForm(
                jandor::kItemCount, jandor::kPairCount, jandor::blankAnswers(),
                [](const QByteArray& b) { return jandor::DecodeResp(b); },
                [](const jandor::Answers& a) { return jandor::EncodeResp(a); },
                [](const jandor::Answers& a) { return jandor::countAnswered(a); },
                [](jandor::Answers& a, int k) { answerItem(a, k, jandor::kTrue); });
        case 18:
            return unitForm(
                ferlin::kItemCount, ferlin::kRespBytes, ferlin::blankAnswers(),
                [](const QByteArray& b) { return ferlin::DecodeResp(b); },
                [](const ferlin::Answers& a) { return ferlin::EncodeResp(a); },
                [](const ferlin::Answers& a) { return ferlin::countAnswered(a); },
                [](ferlin::Answers& a, int k) { answerItem(a, k, ferlin::kTrue); },
                // Raw nibbles read back as they are: only the codes the program writes.
                [](const QByteArray& b) {
                    const ferlin::Answers a = ferlin::DecodeResp(b);
                    return std::all_of(a.begin(), a.end(), ferlin::isStoredCode);
                });
        case 19:
            return wexlinForm(0);
        case 20:
            return wexlinForm(1);
        case 22:
            return unitForm(
                hestor::kItemCount, hestor::kItemCount, hestor::blankAnswers(),
                [](const QByteArray& b) { return hestor::DecodeResp(b); },
                [](const hestor::Answers& a) { return hestor::EncodeResp(a); },
                [](const hestor::Answers& a) { return hestor::countAnswered(a); },
                [](hestor::Answers& a, int k) {
                    // An item carries kRatingCount grades in one value. withGrade returns the
                    // value with one of them set, so the loop feeds each result into the next to
                    // fill them all.
                    for (int rating = 1; rating <= hestor::kRatingCount; ++rating)
                        a[size_t(k - 1)] = hestor::withGrade(a[size_t(k - 1)], rating, 1);
                });
        case 24:
            return unitForm(
                brantis::kItemCount, brantis::kRespChars, brantis::blankAnswers(),
                [](const QByteArray& b) { return brantis::DecodeResp(b); },
                [](const brantis::Answers& a) { return brantis::EncodeResp(a); },
                [](const brantis::Answers& a) { return brantis::answeredCount(a); },
                [](brantis::Answers& a, int k) { answerItem(a, k, 1); });
        case 26:
            return unitForm(
                kelvor::kSituations, kelvor::kRespChars, kelvor::blankCells(),
                [](const QByteArray& b) { return kelvor::DecodeResp(b); },
                [](const kelvor::Cells& c) { return kelvor::EncodeResp(c); },
                [](const kelvor::Cells& c) { return kelvor::CalcRawScores(c).summ; },
                [](kelvor::Cells& c, int situation) {
                    // One first mark and the other statements second.
                    for (int j = 1; j <= kelvor::kStatements; ++j)
                        c[kelvor::cellIndex(situation, j)] = j == 1 ? kelvor::kFirst : kelvor::kSecond;
                });
        case 27: case 28: case 29:
            return ptsdForm(noTest);
        case 30:
            return marvikForm();
        default:
            // 8, 21 and 31: their programs lie outside the suite.
            return std::nullopt;
    }
}

}  // namespace

QString WpResultFault(int noTest, const WpResultFields& result) {
    const std::optional<Form> form = formOf(noTest);
    if (!form) return QStringLiteral("форма ответов этого теста комплексу неизвестна");
    const std::optional<Reading> reading = form->read(result);
    if (!reading) return QStringLiteral("ответы записаны не в кодах этого теста");
    bool ok = false;
    const qint64 summ = result.summ.toLongLong(&ok);
    // Text such as "24" would convert without complaint, so text and byte arrays are refused by
    // their type.
    if (!ok || result.summ.typeId() == QMetaType::QString || result.summ.typeId() == QMetaType::QByteArray ||
        summ != reading->summ)
        return QStringLiteral("число выполненных заданий не совпадает с записанными ответами");
    // A difference either way is refused. For a timed test the mark may be right with items left,
    // since the reading takes the time limit into account.
    if (result.cmplt != reading->complete)
        return result.cmplt ? QStringLiteral("тест отмечен завершённым, а ответы не все")
                            : QStringLiteral("ответы все, а тест не отмечен завершённым");
    return {};
}

std::optional<WpResultFields> SampleWpResult(int noTest, int answered) {
    const std::optional<Form> form = formOf(noTest);
    if (!form) return std::nullopt;
    // A request below 0 becomes 0 and one above the full count is cut: 5 for test 14 gives both
    // rankings.
    return form->sample(std::clamp(answered, 0, form->units));
}

int WpResultUnits(int noTest) {
    const std::optional<Form> form = formOf(noTest);
    return form ? form->units : 0;
}

}  // namespace shell
