/*
 * Builds the Russian texts about a subject's testings and works out the answered count they show.
 * The functions keep no state; the caller passes in names, counts and the subject's sex, which
 * selects the word endings.
 */
#include "ResultsInfo.h"

namespace shell {

int answeredCount(int noTest, int summ) {
    // For test 10 a summ of 0x0503 gives 3 + 5 = 8; bits above the low 16 are ignored.
    if (noTest == 10) return (summ & 0xFF) + ((summ >> 8) & 0xFF);
    return summ;
}

QString testInfoText(int pos, int count, int answered) {
    return QStringLiteral("Тест № %1 из %2\r\nВып. заданий - %3").arg(pos).arg(count).arg(answered);
}

QString resultsCaption(const QString& displayName) {
    QString caption = QStringLiteral("Таблица результатов");
    if (!displayName.isEmpty()) caption += QStringLiteral("\r\n") + displayName;
    return caption;
}

QString statusCheckQuestion(const QString& fio, const QString& displayName, bool complete,
                            bool female) {
    // The texts are the product's own, the missing letter of "завешил" included.
    return QStringLiteral("Испытуемый ") + fio + QStringLiteral("  тест ") + displayName +
           (complete ? QStringLiteral("  завешил") : QStringLiteral("  не завершил")) +
           (female ? QStringLiteral("а.") : QStringLiteral(".")) + QStringLiteral("\r\n") +
           QStringLiteral("Вы хотите поменять состояние выполнения теста?");
}

QString allTestsDoneMessage(const QString& fio, bool female) {
    // The sex changes two endings, that of the noun here and that of the verb at the end.
    return QStringLiteral("Испытуем") + (female ? QStringLiteral("ая") : QStringLiteral("ый")) +
           QLatin1Char(' ') + fio + QStringLiteral(" все тетсты выполнил") +
           (female ? QStringLiteral("а") : QString());
}

}  // namespace shell
