/*
 * Turns failures of the database engine into Russian texts for a message box. An engine text is
 * first sorted into a kind by known phrases, and the kind then selects an explanation with advice,
 * below which the engine's own words are kept. A text of no known kind passes through unchanged,
 * so messages already written for the user can take the same path.
 */
#include "ErrorText.h"

#include <QDir>

namespace db {

// Finds only kinds that the embedded engine's phrases name. Server kinds such as ServerUnreachable
// or CommitUnknown never come from here; whoever reports them must give the kind itself.
ErrorKind errorKindOf(const QString& engineText) {
    // The engine's fixed texts for its result codes, as the driver passes them on.
    struct Pattern {
        const char* text;
        ErrorKind kind;
    };
    // Both lock phrases are needed: "database table is locked" does not contain "database is
    // locked".
    static const Pattern patterns[] = {
        {"database is locked", ErrorKind::Busy},
        {"database table is locked", ErrorKind::Busy},
        {"database or disk is full", ErrorKind::DiskFull},
        {"attempt to write a readonly database", ErrorKind::ReadOnly},
        {"unable to open database file", ErrorKind::CantOpen},
        {"disk I/O error", ErrorKind::DiskIo},
        {"database disk image is malformed", ErrorKind::Corrupt},
        {"file is not a database", ErrorKind::Corrupt},
    };
    // Searches inside the text instead of comparing the whole, since a prefix or driver words may
    // surround the phrase: "Запись: database is locked" is still Busy. The first match wins.
    for (const Pattern& p : patterns)
        if (engineText.contains(QLatin1String(p.text), Qt::CaseInsensitive)) return p.kind;
    return ErrorKind::Other;
}

namespace {

// "файле настроек сервера <path>", or without a path when the settings came from elsewhere.
QString settingsFileText(const QString& settingsFile) {
    // The words stand in the case that follows "в", as both messages using them have "в %2";
    // another sentence may need another form.
    const QString text = QStringLiteral("файле настроек сервера");
    return settingsFile.isEmpty() ? text
                                  : text + QLatin1Char(' ') + QDir::toNativeSeparators(settingsFile);
}

}  // namespace

// where and settingsFile are used by the server kinds alone, so the Error constructor can leave
// them out for kinds found by errorKindOf.
QString userMessage(ErrorKind kind, const QString& message, const QString& where,
                    const QString& settingsFile) {
    // Each case except Other must fill this, or the user would see only the details line. The
    // switch has no default, so compilers can warn when a new kind has no case.
    QString text;
    switch (kind) {
        case ErrorKind::Other:
            // Returns before the details line is added: the message is the whole text here and
            // would otherwise appear under a heading with no explanation.
            return message;
        case ErrorKind::Busy:
            text = QStringLiteral(
                "База данных занята другой программой комплекса (например, идёт запись на другом "
                "компьютере), и дождаться её не удалось. Подождите немного и повторите действие; "
                "если это не помогает, закройте другие программы комплекса.");
            break;
        case ErrorKind::DiskFull:
            text = QStringLiteral(
                "На диске с базой данных не осталось места. Освободите место на диске и повторите "
                "действие.");
            break;
        // Meant for a write the engine refused; a folder found unwritable before opening gets
        // readOnlyFolderMessage instead.
        case ErrorKind::ReadOnly:
            text = QStringLiteral(
                "Нет права записи в базу данных: её файл или папка доступны только для чтения. "
                "Попросите администратора разрешить запись и повторите действие.");
            break;
        case ErrorKind::CantOpen:
            text = QStringLiteral(
                "Файл базы данных не открывается: папка базы данных недоступна или в неё нельзя "
                "записывать. Проверьте папку и права на запись в неё.");
            break;
        case ErrorKind::DiskIo:
            text = QStringLiteral(
                "Ошибка чтения или записи диска с базой данных. Проверьте диск (или сетевое "
                "подключение к нему) и повторите действие.");
            break;
        case ErrorKind::Corrupt:
            text = QStringLiteral(
                "Файл базы данных повреждён. Восстановите базу данных из резервной копии.");
            break;
        case ErrorKind::ServerUnreachable:
            text = QStringLiteral(
                       "Сервер базы данных %1 не отвечает. Проверьте, что сервер запущен, а "
                       "компьютер подключён к сети, и запустите программу снова (или повторите "
                       "действие).")
                       .arg(where);
            break;
        case ErrorKind::LoginRefused:
            // Both values go in with one arg call, which replaces in a single pass: a "%2" inside
            // where would stay as it is.
            text = QStringLiteral(
                       "Сервер базы данных %1 отказал во входе. Проверьте имя пользователя в %2 "
                       "и пароль в файле паролей сервера (~/.pgpass) или в переменной окружения "
                       "PGPASSWORD.")
                       .arg(where, settingsFileText(settingsFile));
            break;
        // Here where fills the place of the missing database, while the other server texts put it
        // after the word for the server.
        case ErrorKind::NoDatabase:
            text = QStringLiteral("На сервере нет базы данных %1. Проверьте имя базы данных в %2.")
                       .arg(where, settingsFileText(settingsFile));
            break;
        // Must not say that the changes are lost or stored, as neither is known. The promise not
        // to write twice holds only if a retry first calls the Error's resolvePendingCommit.
        case ErrorKind::CommitUnknown:
            text = QStringLiteral(
                       "Связь с сервером базы данных %1 прервалась в момент сохранения, и узнать у "
                       "сервера, записаны ли изменения, пока не удалось. Проверьте сеть и сервер; "
                       "при повторе программа сначала узнает у сервера, что записано, и не "
                       "запишет изменения дважды.")
                       .arg(where);
            break;
        // Tells the user the unsaved work is undone, so a connection lost during a commit of
        // unknown outcome must be reported as CommitUnknown instead.
        case ErrorKind::ConnectionLost:
            text = QStringLiteral(
                       "Связь с сервером базы данных %1 прервалась. Несохранённые изменения "
                       "отменены, ничего не записано наполовину. Проверьте сеть и сервер и "
                       "повторите действие.")
                       .arg(where);
            break;
    }
    // The engine's text stays for whoever looks into the failure, headed as the database's own
    // words (they are English).
    return text + QStringLiteral("\nПодробности (сообщение самой базы данных): ") + message;
}

// Has no details line because no engine has spoken yet: openAlias checks the folder first and
// passes this text with the ReadOnly kind, so it is shown as it stands.
QString readOnlyFolderMessage(const QString& folder) {
    return QStringLiteral(
               "В папку базы данных %1 нельзя записывать. Программам комплекса нужно право "
               "записи в эту папку: попросите администратора разрешить запись и запустите "
               "программу снова.")
        .arg(QDir::toNativeSeparators(folder));
}

}  // namespace db
