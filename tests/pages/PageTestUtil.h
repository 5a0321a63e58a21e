#pragma once
// Shared by the page tests: a settings file in a temporary program folder,
// the frame pages registered with stubs for the pages around them, and a
// wizard window that receives the pages' commands, directly or through the
// launcher.
#include "GlobalVar.h"
#include "PageRegistry.h"
#include "StubPages.h"
#include "TFormMain.h"
#include "TFrameLicense.h"
#include "TFrameSuccess.h"
#include "TFrameTutorial.h"
#include "TFrameWelcome.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class TPageFixture {
public:
    TPageFixture()
    {
        g_Var.ExePath = Dir.path() + QLatin1Char('/');
        g_Var.LicenseAccepted = false;
        g_Var.MsgTitle = QStringLiteral("KVA");
        WriteSettings(QByteArray());
    }
    ~TPageFixture()
    {
        Form.reset();
        SetApplicationMainWindow(nullptr);
        QCoreApplication::removePostedEvents(nullptr);
        g_Var.Ini.reset();
        g_Var.Session().Reset(); // every test starts a session of its own
    }

    void WriteSettings(const QByteArray& text)
    {
        WriteFile(QStringLiteral("kva-setup.ini"), text);
        g_Var.Ini = std::make_unique<CThreadIni>(Dir.filePath(QStringLiteral("kva-setup.ini")));
    }
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(Dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    // The frame pages, stubs for the pages around them.
    void CreateWizard()
    {
        RegisterStubPages();
        Use<TFrameWelcome>(PageId::Welcome);
        Use<TFrameLicense>(PageId::License);
        Use<TFrameTutorial>(PageId::Tutorial);
        Use<TFrameTutorial2>(PageId::Tutorial2);
        Use<TFrameSuccess>(PageId::Success);
        Form = std::make_unique<TFormMain>();
        if (!ApplicationMainWindow()) // else the launcher: it relays to the wizard
            SetApplicationMainWindow(Form.get());
        Settle();
    }
    // Runs the posted navigation commands, also those the pages post in turn.
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::sendPostedEvents();
    }
    void Command(WPARAM command)
    {
        PostMessage(Form.get(), UM_WIZARD_CMD, command, 0);
        Settle();
    }
    template <typename P>
    static void Use(PageId id)
    {
        RegisterPage(id, [](QWidget* parent) -> TFrameBase* { return new P(parent); });
    }
    template <typename T>
    T* Page(PageId id) const { return qobject_cast<T*>(Form->Page(id)); }

    QTemporaryDir Dir;
    std::unique_ptr<TFormMain> Form;
};
