#include "UnitRep.h"

#include "db/Table.h"

namespace shell {

TFormRep::TFormRep(db::Table* subjects, QWidget* parent)
    : QObject(parent), subjects_(subjects), parent_(parent) {
    setObjectName(QStringLiteral("FormRep"));
}

QString TFormRep::countText() const {
    return QStringLiteral("Всего испытуемых - ") + QString::number(subjects_->recordCount());
}

void TFormRep::preview() {}

bool TFormRep::writePdf(const QString&) { return false; }

}  // namespace shell
