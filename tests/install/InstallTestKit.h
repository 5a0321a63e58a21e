#pragma once
// What an install of the wizard lays out, and a small runner for the tools
// that build and check it (cmake, cpack, dpkg-deb, the validators).
#include <QString>
#include <QStringList>

struct TInstalledFile {
    enum Kind { File, Program, Link };
    const char* Path; // relative to the prefix
    Kind Type;
    const char* LinkTarget = nullptr;
};

inline constexpr char kAppId[] = "com.kva.SetupWizard";
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

inline const TInstalledFile kInstalledFiles[] = {
    {"lib/kva-setup/kva-setup", TInstalledFile::Program},
    {"lib/kva-setup/kva-setup.ini", TInstalledFile::File},
    {"lib/kva-setup/License.rtf", TInstalledFile::File},
    {"lib/kva-setup/UserGuide.pdf", TInstalledFile::File},
    {"lib/kva-setup/Registration.html", TInstalledFile::File},
    {"lib/kva-setup/QIG/QuickInstallationGuide.html", TInstalledFile::File},
    {"bin/kva-setup", TInstalledFile::Link, "../lib/kva-setup/kva-setup"},
    {"bin/kva-setup-cli", TInstalledFile::Program},
    {"share/man/man1/kva-setup-cli.1.gz", TInstalledFile::File},
    {"share/applications/com.kva.SetupWizard.desktop", TInstalledFile::File},
    {"share/metainfo/com.kva.SetupWizard.metainfo.xml", TInstalledFile::File},
    {"share/doc/kva-setup/copyright", TInstalledFile::File},
};

QString IconPath(int size); // relative to the prefix

// Every path an install must hold, files and links, icons included; sorted.
QStringList ExpectedInstallPaths();

// Every file and link below the folder, relative to it; sorted.
QStringList FilesBelow(const QString& folder);

struct TToolRun {
    int ExitCode = -1;   // -1: did not start or did not end
    QString Output;      // standard output and error together
};
TToolRun RunTool(const QString& program, const QStringList& args, int timeoutMs = 300000);
