// Captions, positions and visibility from the settings file on a small
// widget tree with a nested page.
#include "IniFile.h"
#include "Layout.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// A panel as the layout functions see one: a widget with a caption.
class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)
public:
    using QWidget::QWidget;
    // Read and written through the caption property declared above, which the caption code uses
    // for panels.
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& c) { m_Caption = c; }

private:
    QString m_Caption;
};

// The object name set here is the key looked up in the settings file.
template <class T>
static T* Make(QWidget* parent, const char* name)
{
    T* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

class TestLayout : public QObject {
    Q_OBJECT
    QTemporaryDir m_Dir;

    // Rewrites the same file on each call, so each IniFile sees only the content passed in.
    IniFile Ini(const QByteArray& content)
    {
        const QString path = m_Dir.filePath("layout.ini");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        f.close();
        return IniFile(path);
    }

private slots:
    void captions()
    {
        QWidget form;
        form.setObjectName("FormMain");
        form.setWindowTitle("old title");
        auto* label = Make<QLabel>(&form, "LbInfo");
        label->setText("old");
        // A plain widget is not a section of its own, so ChkAccept is read from [FormMain].
        auto* panel = Make<QWidget>(&form, "PlBox"); // a plain container: its controls are the form's
        auto* check = Make<QCheckBox>(panel, "ChkAccept");
        auto* button = Make<QPushButton>(&form, "BtnNext");
        button->setText("Next");
        auto* radio = Make<QRadioButton>(&form, "RBtnAP");
        auto* group = Make<QGroupBox>(&form, "GBoxMode");
        auto* paint = Make<TPanel>(&form, "PlCaption");
        auto* edit = Make<QLineEdit>(&form, "EdtName");
        edit->setText("typed");
        auto* combo = Make<QComboBox>(&form, "CmbMode");
        combo->addItem("one");
        auto* list = Make<QTreeWidget>(&form, "LvDevList");
        list->setHeaderLabels({"Name", "MAC", "IP"});
        auto* action = new QAction("Open", &form);
        action->setObjectName("MnuOpen");
        auto* page = Make<QWidget>(&form, "FrameInner1");
        // Marked as an owner, the page gets its own section and is skipped when the form's
        // captions are applied.
        MarkComponentOwner(page);
        auto* inner = Make<QLabel>(page, "LbInner");
        inner->setText("inner");

        // EdtName and CmbMode have keys that must be ignored, list columns use _Col<n> keys, and
        // LbInner under [FormMain] must not apply.
        IniFile ini = Ini("[FormMain]\nFormMain=New title\nLbInfo=Info\nChkAccept=I accept\nBtnNext=Go\n"
                          "RBtnAP=Access point\nGBoxMode=Mode\nPlCaption=Panel text\nEdtName=never\nCmbMode=never\n"
                          "LvDevList_Col0=Device\nLvDevList_Col2=Address\nMnuOpen=Open it\nLbInner=wrong section\n"
                          "[FrameInner1]\nLbInner=right\n");
        ApplyCaptions(&form, "FormMain", ini);
        QCOMPARE(form.windowTitle(), QStringLiteral("New title"));
        QCOMPARE(label->text(), QStringLiteral("Info"));
        QCOMPARE(check->text(), QStringLiteral("I accept"));
        QCOMPARE(button->text(), QStringLiteral("Go"));
        QCOMPARE(radio->text(), QStringLiteral("Access point"));
        // Group box titles get one blank on each side.
        QCOMPARE(group->title(), QStringLiteral(" Mode ")); // padded
        QCOMPARE(paint->Caption(), QStringLiteral("Panel text"));
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        QCOMPARE(combo->currentText(), QStringLiteral("one"));
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Device"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("MAC")); // absent key keeps it
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Address"));
        QCOMPARE(action->text(), QStringLiteral("Open it"));
        // Only a call for the page's own section reaches its controls.
        QCOMPARE(inner->text(), QStringLiteral("inner")); // an inner page takes its own section

        ApplyCaptions(page, "FrameInner1", ini);
        QCOMPARE(inner->text(), QStringLiteral("right"));
    }

    void groupBoxAlreadyPadded()
    {
        QWidget form;
        auto* group = Make<QGroupBox>(&form, "GBox");
        IniFile ini = Ini("[F]\nGBox= Mode \n");
        ApplyCaptions(&form, "F", ini);
        // Blanks around a value are removed by the reader; quotes keep them.
        QCOMPARE(group->title(), QStringLiteral(" Mode "));
        IniFile quoted = Ini("[F]\nGBox=\"  Mode  \"\n");
        ApplyCaptions(&form, "F", quoted);
        // A quoted value keeps its blanks and, already padded, gets no extra padding.
        QCOMPARE(group->title(), QStringLiteral("  Mode  "));
    }

    void positions_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QRect>("expected");
        // Geometry the button keeps when no integer can be read.
        const QRect start(1, 2, 30, 40);
        QTest::newRow("four") << QByteArray("10,20,50,60") << QRect(10, 20, 50, 60);
        QTest::newRow("two keep size") << QByteArray("10,20") << QRect(10, 20, 30, 40);
        // A token that is not an integer is skipped, so 10 and 20 become x and y.
        QTest::newRow("word skipped") << QByteArray("10,x,20") << QRect(10, 20, 30, 40);
        // Numbers past the fourth are ignored.
        QTest::newRow("more than four") << QByteArray("10,20,50,60,70,80") << QRect(10, 20, 50, 60);
        QTest::newRow("no integer") << QByteArray("a,b") << start;
        QTest::newRow("blank value") << QByteArray("   ") << start;
        // Past what a screen shows: clamped, never overflowing a rectangle.
        QTest::newRow("giant size") << QByteArray("0,0,100000,100000") << QRect(0, 0, 8192, 8192);
        QTest::newRow("near 2^31") << QByteArray("2147483647,2147483647,2147483647,2147483647")
                                   << QRect(8192, 8192, 8192, 8192);
        // Each value is clamped: positions to ±8192, sizes to 0..8192, so -99999999999 gives -8192
        // and the width -5 gives 0.
        QTest::newRow("past int") << QByteArray("-99999999999,-2147483648,-5,-2147483648") << QRect(-8192, -8192, 0, 0);
    }

    void positions()
    {
        QFETCH(QByteArray, value);
        QFETCH(QRect, expected);
        QWidget form;
        auto* button = Make<QPushButton>(&form, "BtnNext");
        button->setGeometry(1, 2, 30, 40);
        // Positions are read from the section named after the form plus _CtrlPos.
        IniFile ini = Ini("[Form_CtrlPos]\nBtnNext=" + value + "\n");
        ApplyCtrlPos(&form, "Form", ini);
        QCOMPARE(button->geometry(), expected);
    }

    void visibilityAndNesting()
    {
        QWidget form;
        form.setObjectName("FormMain");
        auto* shown = Make<QLabel>(&form, "LbShown");
        auto* hidden = Make<QLabel>(&form, "LbHidden");
        hidden->hide();
        auto* page = Make<QWidget>(&form, "FrameDevList1");
        MarkComponentOwner(page);
        auto* inner = Make<QPushButton>(page, "BtnCfg");
        inner->setGeometry(0, 0, 10, 10);
        auto* action = new QAction("x", &form);
        action->setObjectName("MnuGuide");
        // In _Visible, 0 hides and 2 shows (the hidden label appears), and actions obey too;
        // BtnCfg's entries under FormMain are ignored because it belongs to the nested page.
        IniFile ini = Ini("[FormMain_Visible]\nLbShown=0\nLbHidden=2\nMnuGuide=0\nBtnCfg=0\n"
                          "[FormMain_CtrlPos]\nBtnCfg=99,99\n"
                          "[FormMain_FrameDevList1_CtrlPos]\nBtnCfg=5,6,70,80\n");
        ApplyCtrlPos(&form, "FormMain", ini);
        QVERIFY(shown->isHidden());
        QVERIFY(!hidden->isHidden());
        QVERIFY(!action->isVisible());
        QCOMPARE(inner->geometry(), QRect(5, 6, 70, 80)); // found under the nested name only
        QVERIFY(!inner->isHidden());
    }

    void selectComboByCode()
    {
        QComboBox combo;
        combo.addItem("a", 5);
        combo.addItem("b", 9);
        combo.addItem("c", 9);
        // The first item carrying the code wins, index 1 not 2; an unknown code returns false and
        // keeps the selection.
        QVERIFY(SelectComboByCode(&combo, 9));
        QCOMPARE(combo.currentIndex(), 1);
        QVERIFY(!SelectComboByCode(&combo, 7));
        QCOMPARE(combo.currentIndex(), 1);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_Layout.moc"
