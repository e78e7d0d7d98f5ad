#pragma once
// Where the help pages of one help file lie, shared by the programs that open them and the setup
// tool that installs them. A help file "Name" (the old name may carry ".chm" or ".hlp") is the
// folder dir/Name with one HTML page per help context and a contents page; a desktop viewer
// opens a page, so each context gets a page of its own.

#include <QString>

namespace help {

// "Name" of "Name.chm", "Name.hlp" or "Name".
inline QString helpFolderName(const QString& helpFile) {
    const int dot = int(helpFile.lastIndexOf(QLatin1Char('.')));
    return dot > 0 ? helpFile.left(dot) : helpFile;
}

// The page of a context inside the help folder; context 0 and below is the contents page.
inline QString topicPageName(int context) {
    return context > 0 ? QString::number(context) + QStringLiteral(".html")
                       : QStringLiteral("index.html");
}

}  // namespace help
