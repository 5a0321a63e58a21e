#pragma once
// Walks the running wizard like a user: opens it from the launcher, passes
// the licence and tutorial pages, waits on the device list for the search
// to end, picks the first device and logs in with the default password.
// Found by object names only, so it works on the unchanged program.
#include <QObject>
#include <QString>

class QTimer;
class QTreeWidget;
class QWidget;

class TWizardDriver : public QObject {
    Q_OBJECT
public:
    enum class Goal {
        DeviceList, // stop once a search has filled the device list
        Login,      // stop once the login has succeeded
        LoginWait,  // stop once the login's progress dialog shows
    };

    explicit TWizardDriver(Goal goal, QObject* parent = nullptr);
    void Start();

signals:
    void Reached();
    void Failed(const QString& why);

private:
    void Step();
    void ActOnPage(QWidget* page);
    void LeaveDeviceList(QWidget* page);
    void LogIn(QWidget* page);
    bool LoginEnded();
    bool Click(QWidget* page, const char* button);
    void Finish();

    Goal m_Goal;
    QTimer* m_Poll;
    QString m_LastPage;
    int m_StepsOnPage = 0;
    bool m_LoginSent = false;
    bool m_DialogSeen = false;
};

// Helpers the probe shares with the driver.
QWidget* FindVisible(const QString& name);
QWidget* CurrentWizardPage();
QTreeWidget* DeviceListView(QWidget* page);
QString VisibleMessageBoxText(); // empty when none is shown
