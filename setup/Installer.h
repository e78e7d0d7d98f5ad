#pragma once
// Builds a new installation: folder layout, database from the schema scripts, shipped content.

#include <QString>
#include <QStringList>

namespace setup {

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitRefused = 2 };

struct Outcome {
    int code = ExitOk;
    QString message;  // Russian; for the console
};

// Creates the installation in root. Refuses, touching nothing, when root already holds an
// installation database; on any later failure removes what it created.
Outcome install(const QString& root, bool demo);

// The command line without the program name: "<folder> [--demo]".
Outcome runCommandLine(const QStringList& args);

// The schema scripts compiled into the tool, in the order they are applied.
QStringList schemaScriptNames();

}  // namespace setup
