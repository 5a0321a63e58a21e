// The confirmation sub-page: the summary in its two layouts, the saved text,
// a save that fails (also onto a really full filesystem, and into a folder
// that takes no new file), and the printout read back from a PDF.
#include "Dialogs.h"
#include "QtFileDialogs.h"
#include "TEllipsisLabel.h"
#include "TextUtil.h"
#include "WlProfileKit.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Packs four octets with the first in the top byte: Ip(192, 168, 10, 254) gives 0xC0A80AFE, which
// the summary must show again as 192.168.10.254.
constexpr uint32_t Ip(int a, int b, int c, int d) { return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d); }
// The wireless block of the access-point text. It follows Network in the saved text, and the
// security lines of each row are appended after it in the data tables.
const QString WirelessAp = QStringLiteral("Wireless Settings\n"
                                          "\tSSID Home & Co\n"
                                          "\tWireless Mode: 2.4GHz 802.11 b/g/n mixed mode\n");
// The network block that the addresses set in init must produce. A gateway of 0 is spelled
// 0.0.0.0.
const QString Network = QStringLiteral("Network Settings\n"
                                       "\tIP Address: 192.168.10.254\n"
                                       "\tSubnet: 255.255.255.0\n"
                                       "\tGateway: 0.0.0.0\n");

// Answers the save dialog with one path (empty: cancelled) while alive.
class TSaveAnswer {
public:
    // Keeps the handler it replaces, so the handler that was active before this answer is back
    // once the object is gone.
    explicit TSaveAnswer(const QString& path)
    {
        // The lambda captures this, so it must not outlive the object; the destructor puts the
        // previous handler back first. Each request is kept so a test can check how often the
        // dialog was asked, and with which suffix and filter.
        m_Previous = SetSaveFileHandler([this, path](const SaveFileRequest& r) {
            Requests << r;
            return path;
        });
    }
    ~TSaveAnswer() { SetSaveFileHandler(m_Previous); }
    // Every request the save dialog received while this object lived, in arrival order.
    QList<SaveFileRequest> Requests;

private:
    SaveFileHandler m_Previous;
};

// Yields "<missing>" when the file cannot be opened, so one string comparison covers both a kept
// file and one that was never created, as the full-filesystem rows need.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// pdftotext's output: with -bbox, one <word xMin=... > line per word.
QString PdfText(const QString& path, const QStringList& options = {})
{
    QProcess process;
    // The trailing "-" sends the text to standard output, which is read below.
    process.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
    // A time-out after 30 s or a nonzero exit gives a marker string instead of text, so the later
    // comparisons fail rather than the test stopping here.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(process.errorString());
    // Compatibility form: the printer font's ligatures ("fi") read as letters.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// A small filesystem, really full: a tmpfs mounted by a child process in a
// mount namespace of its own (no root needed), reached through the child's
// /proc/<pid>/root. It holds settings.txt ("old settings") and a file that
// takes every free block. Path is empty, and Why says why, when none could
// be made.
class TFullFolder {
public:
    TFullFolder()
    {
        // The mount point lies in the temporary folder this object owns, so the folder goes away
        // with the object.
        const QString mountPoint = m_Dir.filePath(QStringLiteral("full"));
        QDir().mkpath(mountPoint);
        // The script gets the mount point as $1. It mounts a 64 KiB tmpfs, writes the old file,
        // and fills the rest from /dev/zero until the write fails (that error is hidden). It then
        // prints "ready" and blocks on standard input, which keeps the child and its namespace
        // alive until kill.
        const QString script = QStringLiteral("mount -t tmpfs -o size=64k kva-full \"$1\" || exit 1\n"
                                              "printf 'old settings\\n' > \"$1/settings.txt\" || exit 1\n"
                                              "cat /dev/zero > \"$1/fill\" 2>/dev/null\n"
                                              "echo ready\n"
                                              "exec cat > /dev/null\n");
        // A user namespace that maps the caller to root lets the child mount without real root.
        // The "sh" after the script becomes $0, and mountPoint becomes $1.
        m_Child.start(QStringLiteral("unshare"), {"--user", "--map-root-user", "--mount", "sh", "-c", script, "sh", mountPoint});
        // unshare did not start at all, so Path stays empty and Why holds Qt's error text.
        if (!m_Child.waitForStarted(5000)) {
            Why = m_Child.errorString();
            return;
        }
        // Any first output other than "ready" means the mount or the old file failed. The child's
        // error output, read once it has exited, becomes the reason for the skip.
        if (!m_Child.waitForReadyRead(10000) || !m_Child.readAllStandardOutput().startsWith("ready")) {
            m_Child.waitForFinished(1000);
            Why = QString::fromLocal8Bit(m_Child.readAllStandardError()).trimmed();
            return;
        }
        // The mount exists only in the child's namespace, so it is reached through the child's
        // root. For example, pid 4321 and /tmp/x/full give /proc/4321/root/tmp/x/full.
        Path = QStringLiteral("/proc/%1/root%2").arg(m_Child.processId()).arg(mountPoint);
    }
    ~TFullFolder()
    {
        m_Child.kill(); // its mount namespace, and the filesystem, go with it
        // Waiting lets the child exit before m_Dir removes the folder that held the mount point.
        m_Child.waitForFinished(5000);
    }
    // Whether one more byte still fits (it must not).
    bool TakesBytes() const
    {
        const QString path = Path + QStringLiteral("/probe");
        bool written = false;
        {
            // The inner scope closes the file before it is removed below.
            QFile probe(path);
            // All three steps must succeed. A full tmpfs may still let the file be created and the
            // byte be buffered, so the flush is where running out of space shows.
            written = probe.open(QIODevice::WriteOnly) && probe.write("x", 1) == 1 && probe.flush();
        }
        // Removed whether or not it was written, so the folder listing checked later holds only
        // fill and settings.txt.
        QFile::remove(path);
        return written;
    }

    // Empty when no filesystem could be made; the test then skips with Why.
    QString Path;
    QString Why;

private:
    QTemporaryDir m_Dir;
    QProcess m_Child;
};

// While alive, folder and file permissions hold for this thread even when
// it runs as root: the capability to override them is set aside.
class TNoPermissionOverride {
public:
    // Version 3 of the capability calls uses two data structs, which cover capabilities 0 to 63.
    // If reading them fails, nothing is changed and the destructor does nothing.
    TNoPermissionOverride()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, m_Saved) != 0)
            return;
        // Only the effective bit is cleared; the permitted set keeps it, so the destructor can
        // raise it again. CAP_DAC_OVERRIDE is below 32, so it sits in the first struct.
        __user_cap_data_struct lowered[2] = {m_Saved[0], m_Saved[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        // Records whether capset succeeded; only then are the saved sets written back.
        m_Lowered = syscall(SYS_capset, &header, lowered) == 0;
    }
    ~TNoPermissionOverride()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (m_Lowered)
            syscall(SYS_capset, &header, m_Saved);
    }

private:
    __user_cap_data_struct m_Saved[2] = {};
    bool m_Lowered = false;
};

// Finds the first word element whose text equals word, HTML-escaped as pdftotext -bbox writes it.
// It searches backwards from there for the nearest xMin=" and parses the number up to the next
// quote. For example, <word xMin="72.000000" ...>SSID</word> gives 72. It returns -1 when either
// piece is missing.
double WordLeft(const QString& bbox, const QString& word)
{
    const QString tag = QStringLiteral(">%1</word>").arg(word.toHtmlEscaped());
    const qsizetype end = bbox.indexOf(tag);
    const qsizetype start = bbox.lastIndexOf(QStringLiteral("xMin=\""), end);
    if (end < 0 || start < 0)
        return -1;
    // start + 6 skips the six characters of xMin=".
    return bbox.mid(start + 6, bbox.indexOf(QLatin1Char('"'), start + 6) - start - 6).toDouble();
}
}

class TestFrameWlProfConfirm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void summaryValues_data();
    void summaryValues();
    void savedText_data();
    void savedText();
    void saveReplacesWholeFile();
    void saveCancelled();
    void saveFails_data();
    void saveFails();
    void saveOntoFullFilesystem_data();
    void saveOntoFullFilesystem();
    void saveIntoLockedFolder_data();
    void saveIntoLockedFolder();
    void print_data();
    void print();

private:
    // Built afresh in init and dropped in cleanup, so no wizard state carries from one row to the
    // next.
    std::unique_ptr<TWlProfileFixture> F;
    TFrameWlProfConfirm* C() const { return F->Profile()->FrameWlProfConfirm1; }
    // Sets the device mode, setup method and the selected network's encryption and authentication.
    // It then walks the wizard to the confirmation with SSID "Home & Co", wireless mode 9 and the
    // given security and key.
    void OnConfirm(int deviceMode, int setupMethod, int security, const QString& key = QString());
};

void TestFrameWlProfConfirm::init()
{
    F = std::make_unique<TWlProfileFixture>();
    // The addresses that the Network block spells out.
    g_Var.NewIp.LAN_IP = Ip(192, 168, 10, 254);
    g_Var.NewIp.LAN_NETMASK = Ip(255, 255, 255, 0);
    g_Var.NewIp.LAN_GATEWAY = 0;
}

void TestFrameWlProfConfirm::cleanup() { F.reset(); }

void TestFrameWlProfConfirm::OnConfirm(int deviceMode, int setupMethod, int security, const QString& key)
{
    g_Var.DeviceMode = deviceMode;
    g_Var.SetupMethod = TSetupMethod(setupMethod);
    // Encryption 3 with authentication 4 is the selected network for which the summary expects
    // "WPA or WPA2" with "TKIP and AES".
    g_Var.SelectedAp.Encryption = 3;
    g_Var.SelectedAp.Authentication = 4;
    F->CreateWlWizard();
    F->EnterProfile();
    F->ToConfirm(QStringLiteral("Home & Co"), 9, security, key);
    // A mismatch marks the test failed and returns from this helper only; the caller still runs
    // its own checks.
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfConfirm1"));
}

void TestFrameWlProfConfirm::layout_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<int>("setupMethod");
    QTest::addColumn<bool>("network");
    QTest::addColumn<QList<int>>("tops"); // header, name, mode, security, info 1 to 3
    // In both layouts rows stand 18 or 19 pixels apart. Showing the network block pushes every row
    // down by 73, for example the header from 22 to 95.
    const QList<int> below{95, 114, 132, 150, 168, 186, 204};
    const QList<int> inPlace{22, 41, 59, 77, 95, 113, 131};
    QTest::newRow("access point") << int(DEVICE_AP) << 1 << true << below;
    // Setup method 2 shows the network block for a client too. Only the client reached from the
    // survey (method 1) drops it and moves the wireless rows up.
    QTest::newRow("client after the ip pages") << int(DEVICE_WBRIDGE) << 2 << true << below;
    QTest::newRow("client after the survey") << int(DEVICE_WBRIDGE) << 1 << false << inPlace;
}

void TestFrameWlProfConfirm::layout()
{
    QFETCH(int, deviceMode);
    QFETCH(int, setupMethod);
    QFETCH(bool, network);
    QFETCH(QList<int>, tops);
    // WPA-PSK with a key fills all three info rows.
    OnConfirm(deviceMode, setupMethod, 2, QStringLiteral("correct horse battery"));
    TFrameWlProfConfirm* c = C();
    // isVisibleTo(c) judges visibility relative to the frame, so it holds whether or not a
    // top-level window is shown.
    for (QLabel* label : {c->LbNetworkInfo, c->LbIP, c->LblIP, c->LbMask, c->LblMask, c->LbGateway, c->LblGateway})
        QCOMPARE(label->isVisibleTo(c), network);
    QCOMPARE(c->LbWirelessInfo->y(), tops[0]);
    const QList<QPair<QLabel*, QLabel*>> rows{{c->LbSSID, c->LblSSID},   {c->LbWirelessMode, c->LblWirelessMode},
                                              {c->LbSecurity, c->LblSecurity}, {c->LbInfo1, c->LblInfo1},
                                              {c->LbInfo2, c->LblInfo2}, {c->LbInfo3, c->LblInfo3}};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].first->y(), tops[i + 1]);
        QCOMPARE(rows[i].second->y(), tops[i + 1]);
        // Every value label starts at x 200 and is 329 wide, ending at 529.
        QCOMPARE(rows[i].second->geometry().left(), 200);
        QCOMPARE(rows[i].second->width(), 329);
    }
    // The group box and both buttons stay put in both layouts; only the rows move.
    QCOMPARE(c->GBox->geometry(), QRect(24, 16, 553, 260));
    QCOMPARE(c->BtnSave->geometry().topLeft(), QPoint(343, 227));
    QCOMPARE(c->BtnPrint->geometry().topLeft(), QPoint(445, 227));
}

void TestFrameWlProfConfirm::summaryValues_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("key");
    // For security None, all six info captions and values are empty strings.
    QTest::addColumn<QStringList>("shown"); // header, next button, security, then info captions and values
    QTest::newRow("ap none") << int(DEVICE_AP) << 0 << QString()
                             << QStringList{"Wireless Settings", "Configure", "None", "", "", "", "", "", ""};
    QTest::newRow("ap wep") << int(DEVICE_AP) << 1 << "0123456789"
                            << QStringList{"Wireless Settings", "Configure", "WEP", "WEP Key Length:", "64 bit",
                                           "Authentication:", "Auto", "Key:", "0123456789"};
    // Ampersands and spaces in the key check that the value label shows it as typed.
    QTest::newRow("client psk") << int(DEVICE_WBRIDGE) << 2 << "a&b c&d e"
                                << QStringList{"Wireless Profile", "Connect", "WPA-PSK", "WPA Mode:", "WPA or WPA2",
                                               "Cipher Type:", "TKIP and AES", "Key:", "a&b c&d e"};
}

void TestFrameWlProfConfirm::summaryValues()
{
    QFETCH(int, deviceMode);
    QFETCH(int, security);
    QFETCH(QString, key);
    OnConfirm(deviceMode, 1, security, key);
    TFrameWlProfConfirm* c = C();
    // Read in the order of the "shown" column.
    const QStringList shown{c->LbWirelessInfo->text(), c->BtnNext->text(), c->LblSecurity->text(),
                            c->LbInfo1->text(),        c->LblInfo1->text(), c->LbInfo2->text(),
                            c->LblInfo2->text(),       c->LbInfo3->text(),  c->LblInfo3->text()};
    QTEST(shown, "shown");
    QCOMPARE(c->LblGateway->text(), QStringLiteral("0.0.0.0"));
    QCOMPARE(c->LblWirelessMode->text(), QStringLiteral("2.4GHz 802.11 b/g/n mixed mode"));
    // An ampersand is no accelerator: drawn as typed.
    QCOMPARE(c->LblSSID->text(), QStringLiteral("Home & Co"));
    QCOMPARE(c->LblSSID->textFormat(), Qt::PlainText);
    // The text drawn at the label's own width must still be the whole SSID, ampersand included.
    QCOMPARE(c->LblSSID->ShownText(c->LblSSID->width()), QStringLiteral("Home & Co"));
}

void TestFrameWlProfConfirm::savedText_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("ap none") << int(DEVICE_AP) << 0 << QString()
                             << Network + WirelessAp + "\tSecurity Mode: None\n";
    QTest::newRow("ap wep") << int(DEVICE_AP) << 1 << "0123456789"
                            << Network + WirelessAp +
                                   "\tSecurity Mode: WEP\n\tWEP Key Length: 64 bit\n\tAuthentication: Auto\n"
                                   "\tKey: 0123456789\n";
    QTest::newRow("ap psk") << int(DEVICE_AP) << 2 << "correct horse battery"
                            << Network + WirelessAp +
                                   "\tSecurity Mode: WPA-PSK\n\tWPA Mode: WPA or WPA2\n\tCipher Type: TKIP and AES\n"
                                   "\tKey: correct horse battery\n";
    QTest::newRow("client psk") << int(DEVICE_WBRIDGE) << 2 << "correct horse battery"
                                << "Wireless Profile\n\tSSID Home & Co\n"
                                   "\tWireless Mode: 2.4GHz 802.11 b/g/n mixed mode\n"
                                   "\tSecurity Mode: WPA-PSK\n\tWPA Mode: WPA or WPA2\n\tCipher Type: TKIP and AES\n"
                                   "\tKey: correct horse battery\n";
}

void TestFrameWlProfConfirm::savedText()
{
    QFETCH(int, deviceMode);
    QFETCH(int, security);
    QFETCH(QString, key);
    OnConfirm(deviceMode, 1, security, key);
    const QString path = F->Dir.filePath(QStringLiteral("settings.txt"));
    TSaveAnswer answer(path);
    TDialogRecorder dialogs;
    F->Click(C()->BtnSave);
    // The dialog was asked exactly once, and offered the txt suffix and filter.
    QCOMPARE(answer.Requests.size(), 1);
    QCOMPARE(answer.Requests[0].DefaultSuffix, QStringLiteral("txt"));
    QCOMPARE(answer.Requests[0].Filter, QStringLiteral("Text File(*.txt)"));
    QTEST(ReadText(path), "text");
    // A successful save shows no message.
    QVERIFY(dialogs.Records.isEmpty());
}

void TestFrameWlProfConfirm::saveReplacesWholeFile()
{
    OnConfirm(DEVICE_AP, 1, 0);
    const QString path = F->Dir.filePath(QStringLiteral("settings.txt"));
    // 4096 bytes of old content, longer than the new text, so leftover bytes would show if the
    // save only overwrote the start.
    F->WriteFile(QStringLiteral("settings.txt"), QByteArray(4096, 'x'));
    TSaveAnswer answer(path);
    F->Click(C()->BtnSave);
    QCOMPARE(ReadText(path), Network + WirelessAp + "\tSecurity Mode: None\n");
    // kva-setup.ini belongs to the fixture. Hidden files are listed too, so a dot-named temporary
    // file would also fail the comparison.
    QCOMPARE(QDir(F->Dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"kva-setup.ini", "settings.txt"})); // no temporary file left
}

void TestFrameWlProfConfirm::saveCancelled()
{
    OnConfirm(DEVICE_AP, 1, 0);
    // An empty answer is a cancelled dialog: no message, and no file beside the fixture's own.
    TSaveAnswer answer{QString()};
    TDialogRecorder dialogs;
    F->Click(C()->BtnSave);
    QCOMPARE(answer.Requests.size(), 1);
    QVERIFY(dialogs.Records.isEmpty());
    QCOMPARE(QDir(F->Dir.path()).entryList(QDir::Files), QStringList{"kva-setup.ini"});
}

void TestFrameWlProfConfirm::saveFails_data()
{
    QTest::addColumn<QString>("path"); // relative: inside the test's folder
    // /proc takes no new files, not even from root.
    QTest::newRow("read-only folder") << "/proc/kva-settings.txt";
    // Relative paths are joined onto the fixture's folder in saveFails; filePath keeps an absolute
    // one such as /proc as it is.
    QTest::newRow("missing folder") << "missing/settings.txt";
    // An existing file stands where a folder is needed.
    QTest::newRow("folder is a file") << "kva-setup.ini/settings.txt";
}

void TestFrameWlProfConfirm::saveFails()
{
    QFETCH(QString, path);
    OnConfirm(DEVICE_AP, 1, 0);
    const QString target = QDir(F->Dir.path()).filePath(path);
    TSaveAnswer answer(target);
    TDialogRecorder dialogs;
    F->Click(C()->BtnSave);
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("Unable to save the settings to the file."));
    QCOMPARE(dialogs.Records[0].Icon, MsgIcon::Information);
    // A failed save leaves nothing at the target.
    QVERIFY(!QFile::exists(target));
}

void TestFrameWlProfConfirm::saveOntoFullFilesystem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("after"); // the file's content after the failed save
    QTest::newRow("over the old file") << "settings.txt" << "old settings\n";
    QTest::newRow("new file") << "new.txt" << "<missing>";
}

// Every write and the flush fail there: the user is told, the old file is
// as it was, no temporary file is left.
void TestFrameWlProfConfirm::saveOntoFullFilesystem()
{
    QFETCH(QString, name);
    TFullFolder full;
    // Skips where unshare or the mount is not available, giving the reason.
    if (full.Path.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no small filesystem to fill here: ") + full.Why));
    // Without a truly full filesystem, the rows would not test a failing write.
    QVERIFY2(!full.TakesBytes(), "the filesystem is not full");
    OnConfirm(DEVICE_AP, 1, 0);
    TSaveAnswer answer(full.Path + QLatin1Char('/') + name);
    TDialogRecorder dialogs;
    F->Click(C()->BtnSave);
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("Unable to save the settings to the file."));
    // "over the old file" needs the old text unchanged; "new file" needs no file at all.
    QTEST(ReadText(full.Path + QLatin1Char('/') + name), "after");
    // Names joined in listing order: only the filler and the old file remain, with no new file,
    // temporary file or probe.
    QCOMPARE(QDir(full.Path).entryList(QDir::Files | QDir::Hidden).join(' '), QStringLiteral("fill settings.txt"));
}

void TestFrameWlProfConfirm::saveIntoLockedFolder_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("saved");
    QTest::newRow("writable file: written in place") << true << true;
    QTest::newRow("read-only file: refused") << false << false;
}

// A folder that takes no new file: the existing file is written in place
// when it may be; otherwise the user is told and the file stays.
void TestFrameWlProfConfirm::saveIntoLockedFolder()
{
    QFETCH(bool, fileWritable);
    QFETCH(bool, saved);
    OnConfirm(DEVICE_AP, 1, 0);
    const QString folder = F->Dir.filePath(QStringLiteral("locked"));
    const QString path = folder + QStringLiteral("/settings.txt");
    QVERIFY(QDir().mkpath(folder));
    F->WriteFile(QStringLiteral("locked/settings.txt"), "old settings\n");
    // Read and execute only. Execute keeps the folder searchable, so the file can still be opened
    // by its path.
    const auto readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ExeOwner | QFile::ExeUser;
    QVERIFY(QFile::setPermissions(path, fileWritable ? readOnly | QFile::WriteOwner | QFile::WriteUser : readOnly));
    // Without write permission on the folder, no entry can be added there, so neither a temporary
    // file nor a new file can be made.
    QVERIFY(QFile::setPermissions(folder, readOnly));
    // Restores write permission on any exit, including an early return from a failed check, so the
    // fixture's folder can be removed.
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(folder, readOnly | QFile::WriteOwner | QFile::WriteUser); });
    TNoPermissionOverride asUser;
    // If the probe still opens, this process writes into read-only folders anyway, so the premise
    // fails and the row is skipped.
    if (QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
        QSKIP("this user writes into any folder");
    TSaveAnswer answer(path);
    TDialogRecorder dialogs;
    F->Click(C()->BtnSave);
    QCOMPARE(dialogs.Records.size(), saved ? 0 : 1);
    // A writable file gets the new text in place; a read-only one keeps the old text.
    QCOMPARE(ReadText(path), saved ? Network + WirelessAp + "\tSecurity Mode: None\n" : QStringLiteral("old settings\n"));
    if (!saved)
        QCOMPARE(dialogs.Records[0].Text, QStringLiteral("Unable to save the settings to the file."));
}

void TestFrameWlProfConfirm::print_data()
{
    QTest::addColumn<int>("deviceMode");
    // The saved text with its tabs gone, one entry per printed line.
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("access point") << int(DEVICE_AP)
                                  << QStringList{"Network Settings", "IP Address: 192.168.10.254",
                                                 "Subnet: 255.255.255.0", "Gateway: 0.0.0.0", "Wireless Settings",
                                                 "SSID Home & Co", "Wireless Mode: 2.4GHz 802.11 b/g/n mixed mode",
                                                 "Security Mode: WPA-PSK", "WPA Mode: WPA or WPA2",
                                                 "Cipher Type: TKIP and AES", "Key: correct horse battery"};
    QTest::newRow("client") << int(DEVICE_WBRIDGE)
                            << QStringList{"Wireless Profile", "SSID Home & Co",
                                           "Wireless Mode: 2.4GHz 802.11 b/g/n mixed mode", "Security Mode: WPA-PSK",
                                           "WPA Mode: WPA or WPA2", "Cipher Type: TKIP and AES",
                                           "Key: correct horse battery"};
}

void TestFrameWlProfConfirm::print()
{
    QFETCH(int, deviceMode);
    QFETCH(QStringList, lines);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (Debian package poppler-utils) is not installed: the printout cannot be read back");
    OnConfirm(deviceMode, 1, 2, QStringLiteral("correct horse battery"));
    const QString pdf = F->Dir.filePath(QStringLiteral("settings.pdf"));
    int printed = 0;
    // The drawing goes into a PDF file instead of to a printer. The previous handler is put back
    // straight after the click, before any check can return early.
    const PrintHandler previous = SetPrintHandler([&](const PrintDrawing& drawing) {
        ++printed;
        return PrintToPdf(pdf, drawing);
    });
    F->Click(C()->BtnPrint);
    SetPrintHandler(previous);
    QCOMPARE(printed, 1);
    QStringList read;
    // Lines are trimmed, and blank lines and form feeds are dropped, so only the printed text is
    // compared.
    for (const QString& line : PdfText(pdf).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && line.trimmed() != QStringLiteral("\f"))
            read << line.trimmed();
    QCOMPARE(read, lines);
    // Asks for page 2 only. A one-page PDF gives no text or an error marker, never a second page
    // starting with a wireless header.
    QVERIFY(!PdfText(pdf, {"-f", "2", "-l", "2"}).startsWith(QLatin1String("Wireless"))); // one page
    // Rows 100 printer units right of the headers: 6 points at the PDF printer's 1200 dpi.
    const QString boxes = PdfText(pdf, {QStringLiteral("-bbox")});
    // The first word of the first line, "Network" or "Wireless", gives the header's left edge. 100
    // units at 1200 dpi are 100 × 72 / 1200 = 6 points.
    const double header = WordLeft(boxes, lines[0].section(QLatin1Char(' '), 0, 0));
    const double row = WordLeft(boxes, QStringLiteral("SSID"));
    // header > 0 rules out a word that was not found (-1). The rows may stand off by at most 0.2
    // points.
    QVERIFY2(header > 0 && qAbs(row - header - 6.0) < 0.2, qPrintable(QStringLiteral("%1 %2").arg(header).arg(row)));
}

QTEST_MAIN(TestFrameWlProfConfirm)
#include "tst_FrameWlProfConfirm.moc"
