/*
 * Packs ratings into item bytes and turns a set of such bytes into sphere scores, rating sums and
 * counts. CalcHestorSpheres walks the items sphere by sphere through SphereItems and reads each
 * grade with gradeCode. Stored answers should enter through DecodeResp, which replaces unmarked
 * bytes by unrated ones. The functions share no state.
 */
#include "HestorScoring.h"

#include <algorithm>
#include <cstdlib>

#include "text/Format.h"

namespace hestor {

Answers blankAnswers() {
    Answers a;
    a.fill(kUnrated);
    return a;
}

quint8 withGrade(quint8 b, int rating, int code) {
    // Rating 2 has shift 2: setting code 3 in 0x95 clears bits 2-3 to give 0x91, then yields 0x9D.
    const int shift = 2 * (rating - 1);
    return quint8((b & ~(3 << shift)) | ((code & 3) << shift) | kUnrated);
}

bool IsItemAnswered(quint8 b) { return (b & 3) && (b & 12) && (b & 48); }

int countAnswered(const Answers& answers) {
    return int(std::count_if(answers.begin(), answers.end(), IsItemAnswered));
}

std::array<int, 10> SphereItems(int sphere) {
    std::array<int, 10> items{};
    for (int k = 0; k < 10; ++k) items[k] = sphere + kSphereCount * k;
    return items;
}

QString sphereName(int sphere) {
    static const char* const names[kSphereCount] = {"Знаковая система", "Техника", "Природа",
                                                    "Худож-ный образ", "Человек"};
    return QString::fromUtf8(names[sphere - 1]);
}

QString sphereAbbr(int sphere) {
    static const char* const abbr[kSphereCount] = {"З", "Т", "П", "Х", "Ч"};
    return QString::fromUtf8(abbr[sphere - 1]);
}

QString ratingHeading(int rating) {
    static const char* const headings[kRatingCount] = {"УМЕНЕЕ", "ОТНОШЕНИЕ", "ПОЖЕЛАНИЕ"};
    return QString::fromUtf8(headings[rating - 1]);
}

HestorScores CalcHestorSpheres(const Answers& answers) {
    HestorScores s;
    for (int sphere = 1; sphere <= kSphereCount; ++sphere) {
        for (int item : SphereItems(sphere)) {
            const quint8 b = answers[item - 1];
            // Skips the blank byte 0x80 and, being smaller, every byte without bit 7, such as
            // 0x3F.
            if (b <= kUnrated) continue;
            // Only an activity the subject can do at least fairly well counts for the sphere.
            const int skill = gradeCode(b, 1);
            const bool counts = skill == 1 || skill == 2;
            for (int r = 1; r <= kRatingCount; ++r) {
                const int c = gradeCode(b, r);
                if (c == 0) continue;
                ++s.ratingCounts[sphere - 1];
                // Code 1 is worth 2 points, code 2 one and code 3 none, yet a code 3 still raises
                // the count above.
                s.ratingSums[sphere - 1][r - 1] += 3 - c;
                if (counts) s.sphere[sphere - 1] += 3 - c;
            }
        }
    }
    s.answeredCount = countAnswered(answers);
    return s;
}

int ratingAgreement(int a, int b, int c) {
    // d is twice the gap between the largest and smallest sum, at most 40 for sums of 0..20. Sums
    // 7, 8, 8 give d = 2 and 95 per cent.
    const int d = std::abs(a - b) + std::abs(a - c) + std::abs(c - b);
    // 100 (1 - d/40) = (200 - 5d) / 2: a whole number or an exact half, never a binary fraction.
    return text::roundHalfEven((200 - 5 * d) / 2.0);
}

QByteArray EncodeResp(const Answers& answers) {
    return QByteArray(reinterpret_cast<const char*>(answers.data()), kItemCount);
}

Answers DecodeResp(const QByteArray& resp) {
    Answers a = blankAnswers();
    // Longer data is cut here; items past the end of shorter data keep the blank byte.
    const int n = std::min<int>(int(resp.size()), kItemCount);
    for (int i = 0; i < n; ++i) {
        const quint8 b = quint8(resp[i]);
        if (b & kUnrated) a[i] = b;
    }
    return a;
}

}  // namespace hestor
