#pragma once
// The menu bar of the family's tool windows (a dialog has none of its own) and their commands,
// each named so that tests and the accessibility bus find it.

#include <QAction>
#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace factor {

inline QMenuBar* DialogMenuBar(QDialog* dialog) {
    auto* bar = new QMenuBar(dialog);
    dialog->layout()->setMenuBar(bar);
    return bar;
}

// Command `text` of menu m, named `name`; handler (a slot of receiver or a functor) runs on it.
template <class Receiver, class Handler>
QAction* AddCommand(QMenu* m, const char* name, const QString& text, Receiver* receiver,
                    Handler handler) {
    QAction* a = m->addAction(text);
    a->setObjectName(QLatin1String(name));
    QObject::connect(a, &QAction::triggered, receiver, handler);
    return a;
}

}  // namespace factor
