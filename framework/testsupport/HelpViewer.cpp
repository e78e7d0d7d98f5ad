#include "framework/testsupport/HelpViewer.h"

#include <QDesktopServices>

namespace testsupport {

HelpViewer::HelpViewer() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }

HelpViewer::~HelpViewer() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

QStringList HelpViewer::outcome(const std::function<void()>& action, const QStringList& messages) {
    const qsizetype urls = opened.size(), texts = messages.size();
    action();
    QStringList out;
    for (qsizetype i = urls; i < opened.size(); ++i) out << opened.at(i).toString();
    for (qsizetype i = texts; i < messages.size(); ++i) out << messages.at(i);
    return out;
}

}  // namespace testsupport
