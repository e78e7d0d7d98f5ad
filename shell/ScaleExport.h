#pragma once
// The scale export file: every subject of the card index (as filtered and ordered) with the
// scale values of its result rows of the chosen tests, tab-separated, code page 1251, CR LF.
// The card index is walked a batch of subjects at a time, each result table read once per batch
// (never once per subject), so memory stays flat however large the card index.

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

#include "db/Database.h"
#include "db/Table.h"

namespace shell {

enum ScaleExportMode { ExportAllRows = 0, ExportMeans = 1, ExportSubjectsOnly = 2 };

struct ScaleExportRequest {
    int mode = ExportAllRows;
    QVector<int> tests;  // checked tests; written in NoTest order
    QDate today = QDate::currentDate();
};

// Writes the file for the subjects of sbj (its order and filter). progress gets the number of
// subjects written so far now and then and returns false to cancel. Returns false with a
// Russian message in error when the file cannot be written or a table read fails, with error
// empty when cancelled; a result table that does not exist adds no blocks. The file is written
// under another name and put in place at the end: an export that fails or is cancelled leaves
// no file, and a file of that name as it was.
bool WriteScaleExport(const db::DatabasePtr& database, const db::Table& sbj,
                      const ScaleExportRequest& request, const QString& path, QString* error,
                      const std::function<bool(int)>& progress = {});

}  // namespace shell
