#pragma once
// The printed subject list: every subject of the card index in its current filter and order,
// with number, name, birth date and test status string.

#include <QDialog>

namespace db {
class Table;
}

namespace shell {

class TFormRep : public QObject {
    Q_OBJECT
public:
    TFormRep(db::Table* subjects, QWidget* parent = nullptr);

    // The report's title line with the subject count.
    QString countText() const;
    // Shows the report's preview (print, save as PDF).
    void preview();
    // Writes the report as PDF (used by the preview's save and by tests).
    bool writePdf(const QString& path);

private:
    db::Table* subjects_;
    QWidget* parent_;
};

}  // namespace shell
