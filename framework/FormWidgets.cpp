/*
 * Builds push buttons and radio groups as children of the given parent, with the trimmed caption
 * as accessible name.
 */
#include "framework/FormWidgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace UnitC0mm0n {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption.trimmed());
    return b;
}

QGroupBox* makeRadioGroup(QWidget* parent, const char* name, const QString& title,
                          const QStringList& items, int columns, QButtonGroup*& group) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(title.trimmed());
    // The group belongs to the box and is deleted with it, so the caller's pointer lasts no
    // longer.
    group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    // Rounds up, so columns must not be 0: 5 items in 2 columns give 3 rows, with items 0 to 2 in
    // the first column and 3 and 4 in the second.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        r->setObjectName(QString::fromLatin1(name) + QString::number(i));
        r->setAccessibleName(items[i].trimmed());
        group->addButton(r, i);
        grid->addWidget(r, i % rows, i / rows);
    }
    return box;
}

}  // namespace UnitC0mm0n
