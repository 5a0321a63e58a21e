#pragma once
// JPEG pictures of the skin, decoded with libjpeg. A damaged file reports an
// error instead of ending the program.
#include <QByteArray>
#include <QImage>
#include <QString>

// A null image on failure, with the reason in `error` when given.
QImage DecodeJpeg(const QByteArray& data, QString* error = nullptr);
