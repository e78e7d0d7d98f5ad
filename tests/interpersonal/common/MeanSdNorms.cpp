/*
 * Rows and MeanSdNormSet values meet through one fixed column order: rowFields lists it, and
 * setOfRow takes the values by position for both the bulk load and the current row. The writing
 * functions first find or append the row, then set the fields and post; on db::Error they drop the
 * pending edit and rethrow. The remaining code works on integers x 100 or integer sums and turns
 * them into text at the end: typed cells are parsed digit by digit, and CompleteTestings collects
 * the rows from which NormFromSample computes a new set.
 */
#include "MeanSdNorms.h"

#include <QRegularExpression>
#include <QtEndian>
#include <cmath>

#include "db/Table.h"
#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace interpersonal {

namespace {

const QString kName = QStringLiteral("NName");
const QString kCom = QStringLiteral("NCom");
const QString kSex = QStringLiteral("NSex");
const QString kAge = QStringLiteral("NAge");
const QString kSmpl = QStringLiteral("NSmpl");
const QString kValue = QStringLiteral("NValue");

// Takes seven values in the order of rowFields. The vectors are filled with zeros first, so a row
// whose blob does not read still has one mean and one SD per scale, and only valuesRead tells the
// difference.
MeanSdNormSet setOfRow(const QVariantList& r, int scaleCount) {
    MeanSdNormSet set;
    set.key = r[0].toLongLong();
    set.name = r[1].toString();
    set.comment = r[2].toString();
    set.sex = r[3].toInt();
    set.age = r[4].toString();
    set.sample = r[5].toInt();
    set.means = QVector<qint32>(scaleCount, 0);
    set.sds = QVector<qint32>(scaleCount, 0);
    set.valuesRead = ReadNormValueBlob(r[6].toByteArray(), scaleCount, set);
    return set;
}

QStringList rowFields(const db::Table& norms) {
    // The key is the table's first field (its auto-increment row number).
    return {norms.fields().value(0).name, kName, kCom, kSex, kAge, kSmpl, kValue};
}

// Ends a failed write: the table drops its edit and the transaction is undone.
void dropEdit(db::Table& norms) {
    // An error can also arrive before any edit has begun, for instance when the key is not found;
    // then there is nothing to cancel.
    if (norms.state() == db::TableState::Edit || norms.state() == db::TableState::Insert)
        norms.cancel();
}

}  // namespace

QByteArray NormValueBlob(const MeanSdNormSet& set, int scaleCount) {
    QByteArray out(8 * scaleCount, '\0');
    // value(s) gives 0 past the end of a vector, so a short set is padded. With 6 scales the mean
    // of scale 2 starts at byte 8 and its SD at byte 4 * (6 + 2) = 32.
    for (int s = 0; s < scaleCount; ++s) {
        qToLittleEndian<qint32>(set.means.value(s), out.data() + 4 * s);
        qToLittleEndian<qint32>(set.sds.value(s), out.data() + 4 * (scaleCount + s));
    }
    return out;
}

bool ReadNormValueBlob(const QByteArray& blob, int scaleCount, MeanSdNormSet& set) {
    // Checked before the resizes, because a refused blob must leave the set as it was.
    if (blob.size() != 8 * scaleCount) return false;
    set.means.resize(scaleCount);
    set.sds.resize(scaleCount);
    for (int s = 0; s < scaleCount; ++s) {
        set.means[s] = qFromLittleEndian<qint32>(blob.constData() + 4 * s);
        set.sds[s] = qFromLittleEndian<qint32>(blob.constData() + 4 * (scaleCount + s));
    }
    return true;
}

QVector<MeanSdNormSet> LoadMeanSdNorms(db::Table& norms, int scaleCount) {
    QVector<MeanSdNormSet> out;
    norms.forEach(rowFields(norms), [&](const QVariantList& r) {
        out.append(setOfRow(r, scaleCount));
        return true;
    });
    return out;
}

MeanSdNormSet CurrentMeanSdNorm(const db::Table& norms, int scaleCount) {
    QVariantList r;
    for (const QString& f : rowFields(norms)) r << norms.value(f);
    return setOfRow(r, scaleCount);
}

qint64 WriteMeanSdNorm(db::Table& norms, const MeanSdNormSet& set, int scaleCount) {
    // Declared outside the try, so the transaction is still open while the handler drops the edit;
    // the rethrow then leaves it uncommitted.
    db::Transaction tx(*norms.database());
    try {
        if (set.key == 0) {
            norms.append();
        } else {
            // A key whose row has gone is an error and is not turned into a new row.
            if (!norms.locateKey(set.key))
                throw db::Error(QStringLiteral("Нормы не найдены в таблице норм."));
            norms.edit();
        }
        norms.setValue(kName, set.name.left(kNameChars));
        norms.setValue(kCom, set.comment.left(kCommentChars));
        norms.setValue(kSex, set.sex);
        norms.setValue(kAge, set.age.left(kAgeChars));
        norms.setValue(kSmpl, set.sample);
        norms.setBytes(kValue, NormValueBlob(set, scaleCount));
        norms.post();
        tx.commit();
    } catch (const db::Error&) {
        dropEdit(norms);
        throw;
    }
    // For a set with key 0 this is where the caller learns the new row's key, which later renames
    // and deletes need.
    return norms.currentKey();
}

void RenameMeanSdNorm(db::Table& norms, qint64 key, const QString& name) {
    // Stands before the try because no edit is open yet.
    if (!norms.locateKey(key)) throw db::Error(QStringLiteral("Нормы не найдены в таблице норм."));
    try {
        norms.edit();
        norms.setValue(kName, name.left(kNameChars));
        norms.post();
    } catch (const db::Error&) {
        dropEdit(norms);
        throw;
    }
}

bool DeleteMeanSdNorm(db::Table& norms, qint64 key) {
    if (!norms.locateKey(key)) return false;
    norms.remove();
    return true;
}

// Reads sign, whole digits, separator and fraction in one pass, with i as the position. Working on
// digits avoids binary fractions, in which a typed half such as 1.005 has no exact value.
std::optional<int> NormCellValue(const QString& text, int maxValue100) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    qint64 whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
        // At most ten whole digits are accumulated, leading zeros included, so whole * 100 stays
        // far inside 64 bits.
        if (digits > 9) return std::nullopt;
        whole = whole * 10 + t[i].digitValue();
    }
    QString fraction;
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        for (++i; i < t.size() && t[i].isDigit(); ++i) fraction += t[i];
    }
    // Anything left over rejects the text, as does a text without a digit on either side of the
    // separator. One side is enough: ".5" gives 50 and "5." gives 500.
    if (i != t.size() || digits + fraction.size() == 0) return std::nullopt;
    // A short fraction is padded on the right: "4,9" becomes 400 + 90 = 490.
    qint64 v = whole * 100 + fraction.left(2).leftJustified(2, u'0').toLongLong();
    // The digits past the hundredths decide the rounding: above a half up, a half to even.
    const QString rest = fraction.mid(2);
    if (!rest.isEmpty()) {
        const int first = rest[0].digitValue();
        const bool beyond = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // 1.005 has v = 100, which is even, and stays; 1.015 has v = 101 and becomes 102; 1.0051
        // lies above the half and becomes 101. The sign is applied later, so v is not negative
        // here and the odd test holds.
        if (first > 5 || (first == 5 && (beyond || v % 2 == 1))) ++v;
    }
    if (negative) v = -v;
    // The limits apply to the rounded value: 0.004 becomes 0 and is refused, while 9.004 becomes
    // 900 and passes a maximum of 900.
    if (v < 1 || v > maxValue100) return std::nullopt;
    return int(v);
}

QString NormCellText(qint32 value100) { return text::formatFraction(value100, 100, 2); }

std::optional<SampleNormTexts> NormFromSample(const QVector<NormSampleRow>& rows, int scaleCount) {
    const qint64 n = rows.size();
    // The variance divides by n - 1, which would be 0 for a single testing.
    if (n < 2) return std::nullopt;
    // Integer sums keep the mean exact; the SD follows from them without the drift of a
    // running update.
    QVector<qint64> sum(scaleCount, 0), sumSq(scaleCount, 0);
    qint64 ageSum = 0;
    bool men = false, women = false;
    for (const NormSampleRow& r : rows) {
        ageSum += r.ageMonths;
        (r.male ? men : women) = true;
        for (int s = 0; s < scaleCount; ++s) {
            const qint64 x = r.raw.value(s);
            sum[s] += x;
            sumSq[s] += x * x;
        }
    }
    SampleNormTexts out;
    for (int s = 0; s < scaleCount; ++s) {
        out.means << text::formatFraction(sum[s], n, 2);
        // Equal to the sum of squared deviations over n - 1, with the numerator formed in
        // integers. Scores 3 and 5 give (2 * 34 - 64) / 2 = 2, so the SD is 1.41.
        const double var = double(n * sumSq[s] - sum[s] * sum[s]) / double(n * (n - 1));
        out.sds << text::format(QStringLiteral("%0.2f"), {std::sqrt(std::max(0.0, var))});
    }
    out.age = text::formatFraction(ageSum, 12 * n, 1);
    out.sample = int(n);
    out.sex = men && women ? 2 : (men ? 0 : 1);
    return out;
}

QVector<NormSampleRow> CompleteTestings(const db::Table& sbj, const db::Table& rslt,
                                        const std::function<QVector<int>(const QByteArray&)>& rawScores,
                                        const QVector<int>* only) {
    QVector<NormSampleRow> out;
    UnitC0mm0n::ForEachCardSample(
        sbj, {QStringLiteral("Sex")}, rslt,
        {QStringLiteral("Resp"), QStringLiteral("Cmplt"), QStringLiteral("Age")}, only,
        [&](const UnitC0mm0n::SampleSubject& s) {
            // Any other text in the card, an empty one included, counts as not male.
            const bool male = s.card.value(0).toString() == QStringLiteral("м");
            for (const QVariantList& r : s.rows)
                if (r.value(1).toBool())
                    out.append({r.value(2).toInt(), male, rawScores(r.value(0).toByteArray())});
            return true;
        });
    return out;
}

}  // namespace interpersonal
