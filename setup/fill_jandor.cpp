// Shipped content of the personality inventory program. The statements, scale texts and
// standard profiles are not ours to publish: the tables get plainly marked placeholders so that
// the program runs end to end.

#include <QDir>
#include <QFile>
#include <QtEndian>

#include "Filler.h"
#include "db/Table.h"

namespace {

const char* const kScaleAbbr[18] = {"Do", "Cs", "Sy", "Sp", "Sa", "Wb", "Re", "So", "Sc",
                                    "To", "Gi", "Cm", "Ac", "Ai", "Ie", "Py", "Fx", "Fe"};

void fillItems(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("jandorQstn"));
    t.open();
    for (int n = 1; n <= 480; ++n) {
        t.append();
        t.setValue(QStringLiteral("NoQ"), n);
        t.setValue(QStringLiteral("Field1"),
                   QStringLiteral("Утверждение № %1\n(заполнитель: текст утверждения в "
                                  "поставку не входит)")
                       .arg(n));
        t.post();
    }
}

void fillScaleTexts(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("jandorScale"));
    t.open();
    for (int s = 1; s <= 18; ++s) {
        const QString abbr = QString::fromLatin1(kScaleAbbr[s - 1]);
        t.append();
        t.setValue(QStringLiteral("NoScl"), s);
        t.setValue(QStringLiteral("cont"),
                   QStringLiteral("Шкала %1: описание (заполнитель, в поставку не входит).")
                       .arg(abbr));
        t.setValue(QStringLiteral("contH"),
                   QStringLiteral("Высокие оценки по шкале %1 (заполнитель).").arg(abbr));
        t.setValue(QStringLiteral("contL"),
                   QStringLiteral("Низкие оценки по шкале %1 (заполнитель).").arg(abbr));
        t.post();
    }
}

// 21 built-in profiles; their scores are a generated pattern, not published typical profiles.
void fillStandardProfiles(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("jandorTypes"));
    t.open();
    const char* const sexes[3] = {"-", "м", "ж"};
    for (int n = 1; n <= 21; ++n) {
        QByteArray scores(36, '\0');
        for (int s = 0; s < 18; ++s) {
            const int t100 = 5000 + ((n * 37 + s * 53) % 41 - 20) * 100;
            qToLittleEndian<qint16>(qint16(t100), scores.data() + 2 * s);
        }
        t.append();
        t.setValue(QStringLiteral("NoTp"), n);
        t.setValue(QStringLiteral("SName"), QStringLiteral("Профиль-заполнитель %1").arg(n));
        t.setValue(QStringLiteral("TSex"), QString::fromUtf8(sexes[n % 3]));
        t.setValue(QStringLiteral("Corr"), 0);
        t.setValue(QStringLiteral("SDescr"),
                   QStringLiteral("Заполнитель: описание стандартного профиля в поставку не "
                                  "входит."));
        t.setBytes(QStringLiteral("SScore"), scores);
        t.post();
    }
}

// RTF text with every non-ASCII character as a \u escape, so the file is plain ASCII.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) out += "\\par\n";
        else if (c.unicode() < 128) out += char(c.unicode());
        else out += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    }
    return out;
}

void writeInstruction(const QString& root)
{
    const QString folder = QDir(root).filePath(QStringLiteral("Instructions"));
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(QStringLiteral("jandorInstrctn.rtf")));
    if (!f.open(QIODevice::WriteOnly))
        throw db::Error(QStringLiteral("Не удалось записать %1.").arg(f.fileName()));
    f.write("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs28\\qc ");
    f.write(rtfText(QStringLiteral(
        "Инструкция (заполнитель: текст инструкции в поставку не входит)\n\n"
        "Вам будут предложены 480 утверждений. Для каждого выберите ответ \"Верно\" "
        "или \"Неверно\".\nНажмите любую клавишу, чтобы начать.")));
    f.write("}");
}

void fillJandor(setup::Context& ctx)
{
    writeInstruction(ctx.root);
    db::Transaction tx(*ctx.db);
    fillItems(*ctx.db);
    fillScaleTexts(*ctx.db);
    fillStandardProfiles(*ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(jandor, 170, fillJandor);
