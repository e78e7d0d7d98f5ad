#include "PellumCore.h"

#include <QHash>
#include <algorithm>

#include "FactorDefs.h"
#include "db/Table.h"
#include "framework/UnitC0mm0n.h"
#include "text/Format.h"

namespace pellum {

using namespace factor;

void MarkRowsOfDate(db::Table& subjects, const QString& rsltTable, const QDate& date) {
    subjects.setFromDetail(QStringLiteral("IntComm"), QStringLiteral("NoSbj"), rsltTable,
                           QStringLiteral("NoSubject"), QStringLiteral("NoT"), QStringLiteral("Date"),
                           date, 0);
}

void SubjectClick(int noSbj, bool ctrl, bool shift,
                  const std::function<QVector<int>(int from, int to)>& existing) {
    using namespace UnitC0mm0n;
    if (ctrl) {
        ToggleSlctSbj(noSbj);
        if (SlctFrom == 0) SlctFrom = SlctTo = noSbj;
        return;
    }
    if (!shift) return;
    if (SlctFrom == 0) {
        SlctFrom = SlctTo = noSbj;
        SlctSbj = {noSbj};
        return;
    }
    if (noSbj < SlctFrom)
        SlctFrom = noSbj;
    else
        SlctTo = noSbj;  // above the range, inside it or on an end
    if (SlctTo < SlctFrom) std::swap(SlctFrom, SlctTo);
    SlctSbj.clear();
    if (SlctFrom == SlctTo) {
        SlctFrom = SlctTo = 0;
        return;
    }
    SlctSbj = existing(SlctFrom, SlctTo);
}

}  // namespace pellum
