#pragma once
// Builds a new installation: folder layout, database from the schema scripts, shipped content.

#include <QString>
#include <QStringList>
#include <optional>

#include "db/PgEngine.h"

namespace setup {

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitRefused = 2 };

struct Outcome {
    int code = ExitOk;
    QString message;  // Russian; for the console
};

// Creates the installation in root. Refuses, touching nothing, when root already holds an
// installation database; on any later failure removes what it created. With a server, the
// database lives there (root's database folder holds only the settings file): a server database
// that already holds tables is refused, and a failure leaves it as it was.
Outcome install(const QString& root, bool demo, const std::optional<db::ServerSettings>& server = {});

// The command line without the program name:
// "<folder> [--demo] [--server <host>[:<port>]/<database> --user <user>]".
Outcome runCommandLine(const QStringList& args);

// The schema scripts compiled into the tool, in the order they are applied.
QStringList schemaScriptNames();

}  // namespace setup
