#pragma once
// The private database server of a test run (scripts/pg_cluster.sh starts it and exports where
// it is), and fresh databases on it for tests that run on both engines.

#include <QString>
#include <optional>

#include "db/PgEngine.h"

namespace db::test {

enum class EngineKind { Embedded, Server };

// The test server, when the run has one.
std::optional<ServerSettings> testServer();
// Whether the run must have it (tests then fail instead of being skipped without it).
bool serverRequired();

// A fresh, empty database on the test server; its settings file is written into folder, so
// that Database::openFolder(folder) opens it. Returns the database's name.
QString createServerDatabase(const QString& folder);
// Runs SQL the table layer does not write (a trigger that plants a fault) in database name, on
// a connection of its own.
void runOnServerDatabase(const QString& name, const QString& sql);
// Drops a database made by createServerDatabase (every connection to it must be closed).
void dropServerDatabase(const QString& name);

// Name suffix of a test instantiated for each engine.
inline const char* engineName(EngineKind kind) { return kind == EngineKind::Server ? "Server" : "Embedded"; }

}  // namespace db::test
