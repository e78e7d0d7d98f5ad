#pragma once
// The small installation database of the inventory's window tests.

#include <QString>

#include "db/Database.h"

namespace jandor {

// The alias database under baseDir with the subject, framework and inventory tables, the run
// flag row, 480 numbered items and 18 scale texts.
db::DatabasePtr makeJandorDatabase(const QString& baseDir);

}  // namespace jandor
