#include "Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "ui/Messages.h"

namespace help {
namespace {

bool openFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// The file rest (folders separated by "/") under dir, each part matched ignoring letter case
// where the exact spelling is absent or does not lead to the file; empty when none does.
QString findIgnoringCase(const QString& dir, const QStringList& rest) {
    if (rest.isEmpty()) return QFileInfo(dir).isFile() ? QFileInfo(dir).absoluteFilePath() : QString();
    const QStringList tail = rest.mid(1);
    if (QFileInfo::exists(QDir(dir).filePath(rest.first()))) {
        const QString found = findIgnoringCase(QDir(dir).filePath(rest.first()), tail);
        if (!found.isEmpty()) return found;
    }
    for (const QString& entry : QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry == rest.first() || entry.compare(rest.first(), Qt::CaseInsensitive) != 0) continue;
        const QString found = findIgnoringCase(QDir(dir).filePath(entry), tail);
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace

QString guidePath(const QString& baseDir, const QString& name) {
    if (baseDir.isEmpty()) return {};
    QString relative = QDir::fromNativeSeparators(name + QStringLiteral(".pdf"));
    return findIgnoringCase(baseDir, relative.split(QLatin1Char('/'), Qt::SkipEmptyParts));
}

QString topicPage(const QString& dir, const QString& helpFile, int context) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return {};
    // Help files copied from a system that ignores letter case may be spelled otherwise.
    const QString name = helpFolderName(helpFile);
    QString folder;
    for (const QString& entry : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry == name) {
            folder = entry;
            break;
        }
        if (folder.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0) folder = entry;
    }
    if (folder.isEmpty()) return {};
    const QString page = QDir(QDir(dir).filePath(folder)).filePath(topicPageName(context));
    return QFileInfo(page).isFile() ? QFileInfo(page).absoluteFilePath() : QString();
}

bool openHelpFile(QWidget* parent, const QString& dir, const QString& helpFile, int context) {
    const QString page = topicPage(dir, helpFile, context);
    if (page.isEmpty()) {
        ui::showMessage(parent, QStringLiteral("Файл справки ") + helpFolderName(helpFile) +
                                    QLatin1Char('/') + topicPageName(context) +
                                    QStringLiteral(" не найден."));
        return false;
    }
    if (openFile(page)) return true;
    // Without a viewer the key would do nothing at all; as with the guides, say where the page is.
    ui::showMessage(parent,
                    QStringLiteral("На Вашем компьютере не установлена программа для просмотра "
                                   "справки.\r\nСтраница справки находится в файле ") +
                        QDir::toNativeSeparators(page),
                    ui::Icon::Error);
    return false;
}

void closeHelpWindows() {}

void openGuidePdf(QWidget* owner, const QString& baseDir, const QString& name) {
    const QString path = guidePath(baseDir, name);
    if (path.isEmpty()) {
        ui::showMessage(owner, QStringLiteral("Файл ") + QDir::toNativeSeparators(name) +
                                   QStringLiteral(".pdf не найден"),
                        ui::Icon::Information);
        return;
    }
    if (openFile(path)) return;
    // Running an installer shipped beside the guide would start an unchecked program; saying
    // where the guide lies lets the user open it another way.
    ui::showMessage(owner,
                    QStringLiteral("На Вашем компьютере не установлена программа для чтения "
                                   "файлов PDF.\r\nРуководство находится в файле ") +
                        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                    ui::Icon::Error);
}

bool openManualPdf(QWidget* owner, const QString& rootDir, const QString& name) {
    const QString path = QDir(rootDir).filePath(name + QStringLiteral(".pdf"));
    if (!QFileInfo(path).isFile()) {
        ui::showMessage(owner, QStringLiteral("Файл ") + name + QStringLiteral(".pdf не найден"),
                        ui::Icon::Information);
        return false;
    }
    if (openFile(path)) return true;
    ui::showMessage(owner,
                    QStringLiteral("На не может открыть файл.\r\nДля чтения Руководств на "
                                   "компьютере необходимо установить Acrobat Reader"),
                    ui::Icon::Information);
    return false;
}

}  // namespace help
