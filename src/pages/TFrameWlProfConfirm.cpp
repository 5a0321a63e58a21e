/*
 * Builds the confirmation page that lists the settings about to be sent, saves or prints that
 * list, and sends the settings on Next. PageEnter fills the value labels from g_Var.NewIp and
 * g_Var.NewWl, fills the security rows and then places all rows. ShownSections reads the visible
 * network section and the non-empty captions to decide what both the text file and the printout
 * contain. Next sends access-point or station settings through m_Exchange, whose messages WndProc
 * passes on only while Progress is set.
 */
#include "TFrameWlProfConfirm.h"
#include "AppMessage.h"
#include "CDebug.h"
#include "DeviceExchange.h"
#include "FileDialogs.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "TEllipsisLabel.h"
#include "TFormUDP.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"
#include "Timeouts.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>

namespace {
// Screen geometry in pixels: each label is 16 high, while PlaceRows sets the rows 18 apart.
constexpr int ValueLeft = 200;
constexpr int ValueWidth = 329;
constexpr int CaptionWidth = 134;
constexpr int RowHeight = 16;
// Printer device units: header and row columns, gap before each section.
constexpr int PrintHeaderX = 100;
constexpr int PrintRowX = 200;
constexpr int PrintSectionGap = 100;

// Written beside the target and renamed over it only when every byte is
// written: a failed save leaves the old file as it was. Qt 6.4's commit()
// reports success after a buffered write that failed (a full disk), so the
// write and the flush are checked here first. A folder that takes no new
// file is written in place.
bool SaveWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        // On a short write or a failed flush, the pending save is dropped and commit is never
        // reached.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
}

TFrameWlProfConfirm::TFrameWlProfConfirm(QWidget* parent)
    : TFrameBoxPage(parent, "GBoxConfirm", QStringLiteral("Confirm New Settings"))
{
    GBox->resize(553, 260);
    // caption makes a 134-wide label at the given position; header makes a bold 11-point label at
    // x 32, 153 wide.
    const auto caption = [this](const char* name, const char* text, int left, int top) {
        return AddLabel(GBox, name, QString::fromUtf8(text), QRect(left, top, CaptionWidth, RowHeight));
    };
    const auto header = [this](const char* name, const char* text, int top) {
        QLabel* label = AddLabel(GBox, name, QString::fromUtf8(text), QRect(32, top, 153, RowHeight));
        label->setFont(DesignFont(11, true));
        return label;
    };
    LbNetworkInfo = header("LbNetworkInfo", "Network Settings", 22);
    LbIP = caption("LbIP", "IP Address:", 64, 41);
    LblIP = AddValue("LblIP", 41);
    LbMask = caption("LbMask", "Subnet:", 64, 59);
    LblMask = AddValue("LblMask", 59);
    LbGateway = caption("LbGateway", "Gateway:", 64, 77);
    LblGateway = AddValue("LblGateway", 77);
    LbWirelessInfo = header("LbWirelessInfo", "Wireless Settings", 95);
    LbSSID = caption("LbSSID", "SSID", 64, 114);
    LblSSID = AddValue("LblSSID", 114);
    LblSSID->SetEllipsisEnd(true);
    LbWirelessMode = caption("LbWirelessMode", "Wireless Mode:", 65, 132);
    LblWirelessMode = AddValue("LblWirelessMode", 132);
    LbSecurity = caption("LbSecurity", "Security Mode:", 64, 150);
    LblSecurity = AddValue("LblSecurity", 150);
    // The three info rows start with empty captions. FillSecurityRows names them for the security
    // mode, and a row whose caption stays empty is left out of the saved and printed summary.
    LbInfo1 = caption("LbInfo1", "", 65, 168);
    LblInfo1 = AddValue("LblInfo1", 168);
    LbInfo2 = caption("LbInfo2", "", 64, 186);
    LblInfo2 = AddValue("LblInfo2", 186);
    LbInfo3 = caption("LbInfo3", "", 65, 204);
    LblInfo3 = AddValue("LblInfo3", 204);

    LbComfirmMsg = AddLabel(GBox, "LbComfirmMsg", QStringLiteral("Save or print your configuration settings (recommended)"),
                            QRect(32, 227, 305, 20));
    LbComfirmMsg->setWordWrap(true);
    BtnSave = AddButton(GBox, "BtnSave", QStringLiteral("Save"), 343, 227);
    BtnPrint = AddButton(GBox, "BtnPrint", QStringLiteral("Print"), 445, 227);
    connect(BtnSave, &TTrifaceBtn::clicked, this, &TFrameWlProfConfirm::BtnSaveClick);
    connect(BtnPrint, &TTrifaceBtn::clicked, this, &TFrameWlProfConfirm::BtnPrintClick);
}

QString TFrameWlProfConfirm::PageSetting(const char* key, const char* def) const
{
    // Texts are read from the settings under this class's name, falling back to def, so keys such
    // as BtnNext_AP can reword the page.
    return g_Var.ReadSetting(metaObject()->className(), key, QString::fromLatin1(def));
}

TEllipsisLabel* TFrameWlProfConfirm::AddValue(const char* name, int top)
{
    // Plain text: an ampersand in a name or key shows as itself.
    auto* label = new TEllipsisLabel(GBox);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text is set explicitly, so the label never treats a value as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(ValueLeft, top, ValueWidth, RowHeight);
    label->setFont(DesignFont(11));
    SetValueColour(label);
    return label;
}

void TFrameWlProfConfirm::LoadLayout()
{
    SetButtonFaces({BtnSave, BtnPrint});
    TFrameBoxPage::LoadLayout();
}

bool TFrameWlProfConfirm::NetworkSectionShown()
{
    // The network rows show in access-point mode, or in any mode when the setup method is
    // ManualWithAddress.
    return g_Var.DeviceMode == DEVICE_AP || g_Var.SetupMethod == TSetupMethod::ManualWithAddress;
}

QList<TFrameWlProfConfirm::Row> TFrameWlProfConfirm::NetworkRows() const
{
    return {{LbIP, LblIP}, {LbMask, LblMask}, {LbGateway, LblGateway}};
}

QList<TFrameWlProfConfirm::Row> TFrameWlProfConfirm::WirelessRows() const
{
    return {{LbSSID, LblSSID},   {LbWirelessMode, LblWirelessMode}, {LbSecurity, LblSecurity},
            {LbInfo1, LblInfo1}, {LbInfo2, LblInfo2},               {LbInfo3, LblInfo3}};
}

void TFrameWlProfConfirm::FillSecurityRows()
{
    const WlConfig& wl = g_Var.NewWl;
    const auto caption = [this](const char* key, const char* def) { return PageSetting(key, def); };
    // mid(3) skips SSID, wireless mode and security, so only the three info rows are cleared. A
    // security mode other than 1 or 2 leaves them empty, and they drop out of the summary.
    for (const Row& row : WirelessRows().mid(3)) {
        row.Caption->clear();
        row.Value->clear();
    }
    LblSecurity->setText(g_Var.SecurityModeText(wl.WL_SECURITY_MODE));
    if (wl.WL_SECURITY_MODE == 1) {
        LbInfo1->setText(caption("LbWEPMode", "WEP Key Length:"));
        LblInfo1->setText(g_Var.WepKeyLenText(wl.WL_WEPKEY_LEN));
        LbInfo2->setText(caption("LbAuthen", "Authentication:"));
        LblInfo2->setText(g_Var.AuthModeText(wl.WL_AUTH_MODE));
        LbInfo3->setText(caption("LbKey", "Key:"));
        LblInfo3->setText(FieldQText(wl.WL_WEPKEY));
    } else if (wl.WL_SECURITY_MODE == 2) {
        LbInfo1->setText(caption("LbWPAMode", "WPA Mode:"));
        LblInfo1->setText(g_Var.WpaModeText(wl.WL_WPA_MODE));
        LbInfo2->setText(caption("LbCipher", "Cipher Type:"));
        LblInfo2->setText(g_Var.WpaCipherText(wl.WL_WPA_CIPHER));
        LbInfo3->setText(caption("LbKey", "Key:"));
        LblInfo3->setText(FieldQText(wl.WL_WPA_PSK));
    }
}

void TFrameWlProfConfirm::PlaceRows()
{
    const bool network = NetworkSectionShown();
    for (QLabel* label : {LbNetworkInfo, LbIP, LblIP, LbMask, LblMask, LbGateway, LblGateway})
        label->setVisible(network);
    // The wireless rows sit 18 pixels apart, below the network rows or in their place.
    const int top = LbNetworkInfo->y();
    const int first = network ? top + 73 : top;
    LbWirelessInfo->move(LbWirelessInfo->x(), first);
    int y = first + 19;
    for (const Row& row : WirelessRows()) {
        row.Caption->move(row.Caption->x(), y);
        row.Value->move(row.Value->x(), y);
        y += 18;
    }
}

bool TFrameWlProfConfirm::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    // Labels are refilled and rows placed only on a forward entry; coming back from a later page
    // leaves them as they were.
    if (direction == PAGE_FORWARD) {
        const bool ap = g_Var.DeviceMode == DEVICE_AP;
        LblIP->setText(IpToText(g_Var.NewIp.LAN_IP));
        LblMask->setText(IpToText(g_Var.NewIp.LAN_NETMASK));
        LblGateway->setText(IpToText(g_Var.NewIp.LAN_GATEWAY));
        LblSSID->setText(FieldQText(g_Var.NewWl.WL_SSID));
        LblWirelessMode->setText(g_Var.WirelessModeText(g_Var.NewWl.WL_MODE));
        FillSecurityRows();
        // Both texts depend on the mode. By default they are Configure and Wireless Settings for
        // an access point, and Connect and Wireless Profile otherwise.
        BtnNext->setText(ap ? PageSetting("BtnNext_AP", "Configure") : PageSetting("BtnNext_BRIDGE", "Connect"));
        LbWirelessInfo->setText(ap ? PageSetting("LbWirelessInfo_AP", "Wireless Settings")
                                   : PageSetting("LbWirelessInfo_BRIDGE", "Wireless Profile"));
        PlaceRows();
    }
    return TFrameBoxPage::PageEnter(from, direction, param);
}

QList<TFrameWlProfConfirm::Section> TFrameWlProfConfirm::ShownSections() const
{
    QList<Section> sections;
    // When shown, the network rows go in whole. A wireless row goes in only if its caption has
    // text, which leaves out the unused info rows.
    if (NetworkSectionShown())
        sections.append({LbNetworkInfo->text(), NetworkRows()});
    Section wireless{LbWirelessInfo->text(), {}};
    for (const Row& row : WirelessRows())
        if (!row.Caption->text().isEmpty())
            wireless.Rows.append(row);
    sections.append(wireless);
    return sections;
}

QString TFrameWlProfConfirm::SummaryText() const
{
    QString text;
    for (const Section& section : ShownSections()) {
        // Each section is its header line followed by one line per row: a tab, the caption, a
        // space and the value, as in "\tKey: value".
        text += section.Header + QLatin1Char('\n');
        for (const Row& row : section.Rows)
            text += QLatin1Char('\t') + row.Caption->text() + QLatin1Char(' ') + row.Value->text() + QLatin1Char('\n');
    }
    return text;
}

void TFrameWlProfConfirm::PrintSummary(QPainter& painter) const
{
    // Only the point size is changed; the typeface stays whatever the printer's painter starts
    // with.
    QFont font = painter.font(); // the printer's own typeface
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    // Every section begins PrintSectionGap below the previous line. Each line is drawn at its
    // baseline, y plus the ascent, and then y moves down by the font height.
    int y = 0;
    const auto line = [&](int x, const QString& text) {
        painter.drawText(x, y + metrics.ascent(), text);
        y += metrics.height();
    };
    const QList<Section> sections = ShownSections();
    for (const Section& section : sections) {
        y += PrintSectionGap;
        line(PrintHeaderX, section.Header);
        for (const Row& row : section.Rows) {
            // The address line of the network section keeps its leading tab.
            const bool addressLine = row.Caption == LbIP;
            // Only the IP row gets a tab here, so the printout differs from the text file, where
            // every row starts with a tab.
            line(PrintRowX, (addressLine ? QStringLiteral("\t") : QString()) + row.Caption->text() + QLatin1Char(' ') +
                                row.Value->text());
        }
    }
}

void TFrameWlProfConfirm::BtnSaveClick()
{
    const QString path = AskSaveFileName({QStringLiteral("txt"), QStringLiteral("Text File(*.txt)")});
    // An empty path ends the click without writing anything or showing an error.
    if (path.isEmpty())
        return;
    // The summary is written as UTF-8. Any failure to open, write, flush or commit shows the
    // ER_SaveFile error.
    const bool saved = SaveWholeFile(path, SummaryText().toUtf8());
    DebugLog("TFrameWlProfConfirm::BtnSaveClick() saved=%d", int(saved));
    if (!saved)
        AppError("ER_SaveFile", "Unable to save the settings to the file.");
}

void TFrameWlProfConfirm::BtnPrintClick()
{
    PrintWithDialog([this](QPainter& painter) { PrintSummary(painter); });
}

void TFrameWlProfConfirm::BtnNextClick()
{
    DebugLog("TFrameWlProfConfirm::BtnNextClick()");
    DebugLog("TFrameWlProfConfirm::BtnNextClick() sending SSID %s, wireless mode %d, security mode %d",
             g_Var.NewWl.WL_SSID, int(g_Var.NewWl.WL_MODE), int(g_Var.NewWl.WL_SECURITY_MODE));
    // The mode chooses both the wait id and the request: WAIT_WL_SETTING with SendWlSetting for an
    // access point, and WAIT_WL_STATION_SETTING with SendWlStationSetting otherwise.
    const bool ap = g_Var.DeviceMode == DEVICE_AP;
    const int result = m_Exchange.Run(*this, {
        .Wait = ap ? WAIT_WL_SETTING : WAIT_WL_STATION_SETTING,
        .Send =
            [ap] {
                // The lambda reads g_Var.NewWl each time it runs, so a resend after a new login
                // sends the settings as they are at that moment.
                const unsigned wait = Timeouts::WaitMs(Timeouts::WlSetting);
                DebugLog(ap ? "DEVICE_AP" : "not DEVICE_AP");
                if (ap)
                    FormUDP->SendWlSetting(g_Var.NewWl, wait);
                else
                    FormUDP->SendWlStationSetting(g_Var.NewWl, wait);
            },
        .RefusedOnZero = true,
        .ResendAfterRelogin = true,
        .LogoutBeforeRelogin = true,
        .ReadBack = true,
        .SettleBeforeRead = Timeouts::SettleAfterChange,
    });
    // On success, the read-back in g_Var.CurWl is compared with what was sent only for the log.
    // The result passed to FinishChange is the same whether or not they match.
    if (result == 1) {
        const bool same = qstrcmp(g_Var.CurWl.WL_SSID, g_Var.NewWl.WL_SSID) == 0 &&
                          g_Var.CurWl.WL_SECURITY_MODE == g_Var.NewWl.WL_SECURITY_MODE;
        DebugLog("TFrameWlProfConfirm::BtnNextClick() read-back shows %s SSID %s, security mode %d",
                 same ? "the new settings:" : "other settings:", g_Var.CurWl.WL_SSID,
                 int(g_Var.CurWl.WL_SECURITY_MODE));
    }
    FinishChange(result);
}

bool TFrameWlProfConfirm::WndProc(TMessageEvent& msg)
{
    // Only the answers to this sending's own requests count: a late answer
    // to an earlier page's request is not the device accepting the settings.
    if (Progress)
        m_Exchange.OnMessage(msg);
    // The base WndProc sees every message, whether or not the exchange also took it.
    return TFrameBoxPage::WndProc(msg);
}
