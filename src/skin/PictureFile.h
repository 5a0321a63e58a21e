#pragma once
// Reads a picture file, the format chosen by the file's extension: bitmap
// (.bmp, .dib), icon (.ico) or JPEG (.jpg, .jpeg, .jpe, .jfif). Paths in the
// program's resources (":/...") work too.
#include <QPixmap>
#include <QString>
#include <stdexcept>

class EPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EPictureError when the file cannot be read or its format is not one
// of the above (metafiles included).
QPixmap LoadPictureFile(const QString& path);
