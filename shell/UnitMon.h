#pragma once
// The session monitor: arms the work places of a running network session, visits them one per
// tick, lists the finished subjects with their counts of completed items, and resets the work
// places when the operator ends the session.

#include <QDialog>
#include <QTimer>
#include <memory>

#include "NetOptions.h"
#include "WpSession.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace shell {

class TFormMon : public QDialog {
    Q_OBJECT
public:
    TFormMon(std::unique_ptr<SessionMonitor> monitor, const NetOptions& options,
             const QString& rootDir, QWidget* parent = nullptr);
    ~TFormMon() override;

    // Asks, over parent, before an import creates a missing result row.
    static ConfirmCreate askCreateRow(QWidget* parent);
    // The images of the list, by MonImage.
    static QIcon stateImage(int index);

    QListWidget* sbjList = nullptr;
    QTableWidget* GridSbj = nullptr;
    QLabel* lblNetSbj = nullptr;
    QLabel* lblSbjNetOn = nullptr;
    QLabel* lblSbjNetOff = nullptr;
    QLabel* lblClock = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnWPHlp = nullptr;
    QTimer TimerClock;
    QTimer TimerMon;
    QTimer TimerErr;
    QTimer TimerClose;

    SessionMonitor& monitor() { return *monitor_; }
    void clockTick();
    void monitorTick();
    void errTick();
    void closeTick();
    void endSession();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showEntries();
    void showCounts();

    std::unique_ptr<SessionMonitor> monitor_;
    NetOptions options_;
    QString rootDir_;
    bool initialising_ = true;
    bool shown_ = false;
    bool closing_ = false;
    int seconds_ = 0;
};

}  // namespace shell
