#pragma once
// The help files and guides an installation ships as placeholders: every help context and
// guide that the programs open.

#include <QString>
#include <QVector>

namespace setup {

struct HelpFile {
    QString folder;          // under the installation root; empty for the root itself
    QString name;            // the help file's name, as the programs name it
    QString title;           // whose help it is, for the reader
    QVector<int> contexts;   // the contexts the programs open
};

struct Guide {
    QString name;   // root-relative, without ".pdf"
    QString title;  // whose guide it is
};

const QVector<HelpFile>& helpFiles();
const QVector<Guide>& guides();

}  // namespace setup
