/*
 * Builds a short document in memory, a bold heading and plain paragraphs, and saves it as RTF
 * unless the file already exists.
 */
#include "Instructions.h"

#include <QDir>
#include <QFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "db/Database.h"
#include "rtf/Rtf.h"

namespace setup {

void writeInstructionPlaceholder(const QString& root, const QString& fileName,
                                 const QString& heading, const QStringList& paragraphs) {
    const QString path = QDir(root).filePath(QStringLiteral("Instructions/") + fileName);
    if (QFile::exists(path)) return;

    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(14);
    format.setFontWeight(QFont::Bold);
    // The heading goes into the block a new document starts with; each paragraph then opens its
    // own, so no empty block is left at either end.
    cursor.insertText(heading, format);
    // format is reused, so size and weight are both reset; otherwise the paragraphs would look
    // like the heading.
    format.setFontPointSize(12);
    format.setFontWeight(QFont::Normal);
    for (const QString& p : paragraphs) {
        cursor.insertBlock();
        cursor.insertText(p, format);
    }
    QString error;
    if (!rtf::saveRtfFile(doc, path, &error))
        throw db::Error(QStringLiteral("Не удалось записать файл %1: %2")
                            .arg(QDir::toNativeSeparators(path), error));
}

}  // namespace setup
