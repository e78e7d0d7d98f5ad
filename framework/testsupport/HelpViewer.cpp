/*
 * Takes over the opening of file URLs from the desktop, keeps them in a list for comparison, and
 * writes stub help pages.
 */
#include "framework/testsupport/HelpViewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

HelpViewer::HelpViewer() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }

HelpViewer::~HelpViewer() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

QStringList HelpViewer::outcome(const std::function<void()>& action, const QStringList& messages) {
    // The sizes before the action mark where its own entries start: with two URLs already
    // recorded, reading begins at index 2. The action must append to the very list passed as
    // messages.
    const qsizetype urls = opened.size(), texts = messages.size();
    action();
    QStringList out;
    for (qsizetype i = urls; i < opened.size(); ++i) out << opened.at(i).toString();
    for (qsizetype i = texts; i < messages.size(); ++i) out << messages.at(i);
    return out;
}

void HelpViewer::placePages(const QString& dir, const QString& helpFile, const QList<int>& contexts) {
    // Only the last suffix is cut, so "a.b.hlp" gives the folder "a.b".
    const QString folder = QFileInfo(helpFile).completeBaseName();
    QDir(dir).mkpath(folder);
    for (int c : contexts) {
        QFile page(QDir(dir).filePath(QStringLiteral("%1/%2.html").arg(folder).arg(c)));
        if (page.open(QIODevice::WriteOnly)) page.write("<html></html>");
    }
}

}  // namespace testsupport
