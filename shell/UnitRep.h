#pragma once
// The printed subject list: every subject of the card index in its current filter and order,
// with number, name, birth date and test status string.

#include <QObject>
#include <memory>

#include "report/Report.h"

class QWidget;

namespace db {
class Table;
}

namespace shell {

class TFormRep : public QObject {
    Q_OBJECT
public:
    explicit TFormRep(db::Table* subjects, QWidget* parent = nullptr);
    ~TFormRep() override;

    // "Всего испытуемых - N" for the subjects the report lists.
    QString countText() const;
    // Shows the report's preview, from which the user prints or saves it.
    void preview();
    // Writes the report as PDF; false when the file cannot be written.
    bool writePdf(const QString& path);

private:
    // Reads the subjects in bulk and lays the report out.
    report::Report& build();

    db::Table* subjects_;
    QWidget* parent_;
    std::unique_ptr<report::Report> report_;
};

}  // namespace shell
