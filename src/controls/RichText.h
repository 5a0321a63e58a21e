#pragma once
// Text for the licence box: a rich-text file (RTF) or plain text, as the
// file's first bytes say. The RTF reader is small: paragraphs and line
// breaks, bold / italic / underline, "\'hh" bytes in the document's code
// page, "\uN" characters; pictures, tables of fonts and colours and other
// destinations are skipped.
#include <QByteArray>
#include <QString>

class QTextDocument;

bool IsRtf(const QByteArray& data);
// Replaces the document's content.
void ReadRtf(QTextDocument* document, const QByteArray& rtf);
// Plain text: UTF-8 when the bytes are valid UTF-8, else Big5 when they are
// valid Big5, else Windows-1252.
QString DecodePlainText(const QByteArray& data);
// Either of the two, by content.
void LoadRichText(QTextDocument* document, const QByteArray& data);
