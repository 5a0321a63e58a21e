// The licence reader, into a document that is laid out as the licence box
// lays it out: no fault, no hang, and the document never holds more
// characters than the file has bytes (and the breaks that cut paragraphs too
// long to lay out at once).
#include "FuzzCheck.h"
#include "RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    QTextDocument document;
    document.setTextWidth(500);
    document.documentLayout(); // every insert is laid out, as in the box
    LoadRichText(&document, Bytes(data, size));
    Require(document.characterCount() <= qsizetype(size + size / 4096) + 1);
    document.size();
    return 0;
}
