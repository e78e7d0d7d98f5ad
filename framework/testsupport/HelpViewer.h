#pragma once
// Stands in for the desktop's viewer while it lives: records the files the help layer asks it to
// open, so a test can tell which help a command opened without a viewer on the machine.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace testsupport {

class HelpViewer : public QObject {
    Q_OBJECT
  public:
    HelpViewer();
    ~HelpViewer() override;

    QList<QUrl> opened;

    // What an action leaves behind: the files opened and the messages added to messages
    // meanwhile (a missing help file is a message), in one list to compare with another.
    QStringList outcome(const std::function<void()>& action, const QStringList& messages);

    // Lays the help pages of the contexts in dir as the setup tool installs them, for the help
    // file helpFile (the folder is its name without an extension).
    static void placePages(const QString& dir, const QString& helpFile, const QList<int>& contexts);

  public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace testsupport
