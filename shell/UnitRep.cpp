/*
 * Lays out the subject list as a printable report and either previews it or saves it as PDF. Both
 * outputs go through build(), which reads the table afresh each time, so they show its records as
 * they are at that moment. The finished report is kept in report_.
 */
#include "UnitRep.h"

#include <QWidget>

#include "db/Table.h"

namespace shell {

// The table is used but not owned, so it has to outlive this object. The parent serves both as
// QObject owner and as the parent of the preview.
TFormRep::TFormRep(db::Table* subjects, QWidget* parent)
    : QObject(parent), subjects_(subjects), parent_(parent) {
    setObjectName(QStringLiteral("FormRep"));
}

TFormRep::~TFormRep() = default;

QString TFormRep::countText() const {
    return QStringLiteral("Всего испытуемых - ") + QString::number(subjects_->recordCount());
}

report::Report& TFormRep::build() {
    // Replaces the previous report, so a reference returned by an earlier build() is no longer
    // valid.
    report_ = std::make_unique<report::Report>(QStringLiteral("Кварион"));
    report::Report& r = *report_;
    // Landscape, so that the 64 status characters stand on one line.
    r.setOrientation(QPageLayout::Landscape);
    report::TextStyle count;
    count.pointSize = 11;
    count.bold = true;
    r.addText(countText(), count);
    r.addSpace(3);
    // The headings belong to the title: they stand once, on the first page.
    report::TextStyle headings;
    headings.bold = true;
    r.addRow({{QStringLiteral("Рег.№"), 20, Qt::AlignRight},
              {QStringLiteral("ФИО"), 90},
              {QStringLiteral("Дата рождения"), 32},
              {QStringLiteral("Выполнение тестов"), 0}},
             headings);
    r.addLine();
    report::TextStyle rowStyle;
    rowStyle.pointSize = 9;
    subjects_->forEach(
        {QStringLiteral("noSbj"), QStringLiteral("fio"), QStringLiteral("BDay"), QStringLiteral("Test")},
        [&](const QVariantList& row) {
            // A missing or unreadable birth date leaves the cell empty.
            const QDate bday = row[2].toDate();
            r.addRow({{row[0].toString(), 20, Qt::AlignRight},
                      {row[1].toString(), 90},
                      {bday.isValid() ? bday.toString(QStringLiteral("dd.MM.yyyy")) : QString(), 32},
                      {row[3].toString(), 0}},
                     rowStyle);
            return true;
        });
    return r;
}

void TFormRep::preview() { build().preview(parent_); }

bool TFormRep::writePdf(const QString& path) { return build().savePdf(path); }

}  // namespace shell
