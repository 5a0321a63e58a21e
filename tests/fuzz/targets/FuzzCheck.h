#pragma once
// What every reader's fuzz target shares: a failed expectation is a crash
// that libFuzzer keeps, and the Qt parts run without a display.
#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline QByteArray Bytes(const uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Text layout and fonts need an application object.
inline void StartGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
}
