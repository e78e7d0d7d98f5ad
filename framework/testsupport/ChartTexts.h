#pragma once

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QStringList>

// The texts a chart view shows (axis labels, titles, value labels), as drawn: what a test reads
// to check that a label is whole or written with the interface's decimal comma.
inline QStringList ShownTexts(const QGraphicsView* view)
{
    QStringList shown;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
            shown << t->toPlainText();
    return shown;
}
