#pragma once
// The Russian wording of the database engine's failures: what happened and what to do, for the
// people who use the programs; the engine's own (English) text goes on a details line.

#include <QString>

namespace db {

enum class ErrorKind {
    Other,     // no engine failure recognised: the message stands as it is
    Busy,      // another program holds the database past the wait
    DiskFull,  // no room left on the disk of the database
    ReadOnly,  // the database file or its folder cannot be written
    CantOpen,  // the database file cannot be opened
    DiskIo,    // the disk or network failed while reading or writing
    Corrupt,   // the file is damaged or is no database
    // The database server:
    ServerUnreachable,  // no answer from the server (stopped, wrong address, no network)
    LoginRefused,       // the server refused the user or the password
    NoDatabase,         // the server has no database of that name
    ConnectionLost,     // the connection broke during work; the server undid the open work
    CommitUnknown,      // the connection broke at the commit and the server could not be asked
                        // since whether it stored the work
};

// What became of a commit whose answer was lost: none pending, stored, not stored, or not to be
// found out yet.
enum class CommitOutcome { None, Committed, Aborted, Unknown };

// The kind of failure an engine text (as the driver reports it) names.
ErrorKind errorKindOf(const QString& engineText);

// The message for the user: for a recognised engine failure the Russian explanation and advice,
// then "Подробности (сообщение самой базы данных): " with the original message; any other message unchanged. where names the
// server and database for the server's failures, settingsFile the file that points the programs
// at that server (named where the advice is to check it).
QString userMessage(ErrorKind kind, const QString& message, const QString& where = {},
                    const QString& settingsFile = {});

// The message for a database folder the programs cannot write into.
QString readOnlyFolderMessage(const QString& folder);

}  // namespace db
