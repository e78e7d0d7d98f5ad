#include "Similarity.h"

#include <cmath>

namespace shell {

namespace {

// Only a-z are folded; Cyrillic keeps its case, as the old comparison did.
QString upperLatin(QString s) {
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return s;
}

}  // namespace

QString NormalizeBlanks(const QString& s) {
    QString out;
    out.reserve(s.size());
    bool blank = false;
    for (QChar c : s) {
        if (c == QLatin1Char(' ')) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty()) out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

qint64 BestAlignmentSum(const QString& s, const QString& t) {
    const int l = s.size(), L = t.size();
    if (L < l) return 0;
    qint64 best = 0;
    for (int i = 0; i <= L - l; ++i) {
        qint64 sum = 0;
        for (int j = 1; j <= l; ++j)
            if (t[i + j - 1] == s[j - 1]) sum += L - i - j + 1;
        best = std::max(best, sum);
    }
    return best;
}

int SimilarityScore(const QString& a, const QString& b) {
    const QString na = upperLatin(NormalizeBlanks(a));
    const QString nb = upperLatin(NormalizeBlanks(b));
    // With equal lengths the second text is the one placed inside the first.
    const QString& s = nb.size() <= na.size() ? nb : na;
    const QString& t = nb.size() <= na.size() ? na : nb;
    const qint64 sum = BestAlignmentSum(s, t);
    if (sum == 0) return 0;
    const double L = t.size();
    const double x = 200.0 * double(sum) / (L * (L + 1));
    // Halves to the even neighbour.
    const double r = std::nearbyint(x);
    return int(r);
}

}  // namespace shell
