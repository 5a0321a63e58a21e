// The single-instance lock: any name fits the file-name limit, and only a
// lock in the user's own folder, in the user's own file, counts.
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The same name the start-up test expects as the default mutex name.
const QByteArray Name = "KVA-410BRX_Mutex";

std::string Std(const QString& s) { return s.toStdString(); }

// Sets or removes an environment variable for the life of the object.
class TEnv {
public:
    // Records both the old value and whether the variable was set, so the destructor restores an
    // unset variable as unset rather than empty. A null value means unset.
    TEnv(const char* name, const QByteArray& value) : m_Name(name), m_Old(qgetenv(name)), m_Had(qEnvironmentVariableIsSet(name))
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~TEnv() { m_Had ? qputenv(m_Name, m_Old) : qunsetenv(m_Name); }

private:
    const char* m_Name;
    QByteArray m_Old;
    bool m_Had;
};
}

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void anyNameLocksOnce_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("model name") << Name;
        QTest::newRow("slash in the name") << QByteArray("KVA/410");
        // NAME_MAX-5 bytes sits at the limit; 300 bytes lies past it. 200 copies of a two-byte
        // UTF-8 character give 400 bytes.
        QTest::newRow("at the file-name limit") << QByteArray(NAME_MAX - 5, 'x');
        QTest::newRow("past the file-name limit") << QByteArray(300, 'K');
        QTest::newRow("multibyte, past the limit") << QString(200, QChar(0x00E9)).toUtf8();
    }
    void anyNameLocksOnce()
    {
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        const std::string file = TSingleInstance::LockFileName(name.toStdString());
        // LockFileName must bring every name, however long, within one file-name component.
        QVERIFY(file.size() <= NAME_MAX);
        TSingleInstance first(name.toStdString(), Std(dir.path()));
        QCOMPARE(first.State(), TSingleInstance::Result::Acquired);
        QVERIFY(QFile::exists(dir.filePath(QString::fromStdString(file))));
        // While the first object lives, a second one with the same name and folder reports
        // AlreadyRunning.
        TSingleInstance second(name.toStdString(), Std(dir.path()));
        QCOMPARE(second.State(), TSingleInstance::Result::AlreadyRunning);
        // A name differing in its last byte only is another program's lock.
        QByteArray other = name;
        // Flipping the lowest bit of the last byte gives a neighbouring name. Shortened long names
        // must still map to a different lock file than their neighbour.
        other.back() = char(other.back() ^ 1);
        TSingleInstance third(other.toStdString(), Std(dir.path()));
        QCOMPARE(third.State(), TSingleInstance::Result::Acquired);
    }

    void unsafeLockIsRefused_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("lock file of another user") << "foreign file";
        QTest::newRow("lock file is a link") << "link";
        QTest::newRow("lock file is a FIFO") << "fifo";
        QTest::newRow("folder others can write") << "open folder";
        QTest::newRow("folder of another user") << "foreign folder";
    }
    void unsafeLockIsRefused()
    {
        QFETCH(QString, setup);
        // Giving a file or folder to another user needs chown, which needs root.
        if (setup.startsWith("foreign") && getuid() != 0)
            QSKIP("only root can give a file to another user");
        QTemporaryDir base;
        const QString folder = base.filePath("locks");
        QVERIFY(QDir().mkdir(folder));
        // The folder starts private, so each row's setup is the only thing that makes it unusable.
        QVERIFY(chmod(qPrintable(folder), 0700) == 0);
        const QString lock = folder + '/' + QString::fromStdString(TSingleInstance::LockFileName(Name.toStdString()));
        const QString target = base.filePath("target");
        constexpr uid_t Nobody = 65534;
        if (setup == "foreign file") {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(chown(qPrintable(lock), Nobody, Nobody) == 0);
        } else if (setup == "link") {
            QVERIFY(QFile::link(target, lock));
        } else if (setup == "fifo") {
            QVERIFY(mkfifo(qPrintable(lock), 0600) == 0);
        } else if (setup == "open folder") {
            QVERIFY(chmod(qPrintable(folder), 0777) == 0);
        } else {
            QVERIFY(chown(qPrintable(folder), Nobody, Nobody) == 0);
        }
        TSingleInstance instance(Name.toStdString(), Std(folder));
        QCOMPARE(instance.State(), TSingleInstance::Result::Failed);
        // The error text must name the folder that was refused.
        QVERIFY2(QString::fromStdString(instance.Error()).contains(folder), instance.Error().c_str());
        // The link points to a path that does not exist yet. Its absence shows the lock was not
        // opened through the link.
        QVERIFY(!QFile::exists(target)); // nothing created through the link
    }

    void lockFolderIsTheUsersOwn_data()
    {
        QTest::addColumn<int>("runtimeMode"); // -1: no XDG_RUNTIME_DIR
        QTest::addColumn<bool>("runtimeUsed");
        QTest::newRow("private runtime folder") << 0700 << true;
        QTest::newRow("runtime folder others can write") << 0777 << false;
        QTest::newRow("runtime folder the group can write") << 0770 << false;
        QTest::newRow("no runtime folder") << -1 << false;
    }
    void lockFolderIsTheUsersOwn()
    {
        QFETCH(int, runtimeMode);
        QFETCH(bool, runtimeUsed);
        QTemporaryDir home;
        const QString runtime = home.filePath("run");
        QVERIFY(QDir().mkdir(runtime));
        // std::max turns the -1 row into mode 0, so the folder exists but XDG_RUNTIME_DIR stays
        // unset for that row.
        QVERIFY(chmod(qPrintable(runtime), mode_t(std::max(runtimeMode, 0))) == 0);
        TEnv homeEnv("HOME", home.path().toLocal8Bit());
        // With XDG_CACHE_HOME unset, the fallback folder is expected under HOME at
        // .cache/kva-setup.
        TEnv cacheEnv("XDG_CACHE_HOME", QByteArray());
        TEnv runtimeEnv("XDG_RUNTIME_DIR", runtimeMode < 0 ? QByteArray() : runtime.toLocal8Bit());
        std::string error;
        const QString folder = QString::fromStdString(TSingleInstance::UserLockFolder(error));
        // Only the 0700 runtime folder is used. Group-writable, world-writable or missing runtime
        // folders all fall back to the cache folder.
        QCOMPARE(folder, runtimeUsed ? runtime : home.filePath(".cache/kva-setup"));
        struct stat st{};
        QVERIFY(stat(qPrintable(folder), &st) == 0);
        // Whichever folder is chosen must have no group or other permission bits and must belong
        // to the current user.
        QCOMPARE(int(st.st_mode & 077), 0);
        QCOMPARE(st.st_uid, getuid());
        QVERIFY(error.empty());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
