#pragma once
// Placeholder instruction files for the fillers: the instruction texts are not ours to ship.

#include <QString>
#include <QStringList>

namespace setup {

// Writes Instructions/<fileName> under the installation root as rich text (code page 1251): a
// bold heading and the paragraphs. A file that is already there (a real instruction) is kept.
// Throws db::Error when the file cannot be written.
void writeInstructionPlaceholder(const QString& root, const QString& fileName,
                                 const QString& heading, const QStringList& paragraphs);

}  // namespace setup
