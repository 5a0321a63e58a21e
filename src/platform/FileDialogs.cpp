/*
 * Keeps two process-wide handler slots, one for saving and one for printing. Each setter swaps its
 * slot and returns the old handler. The asking functions call the slot, or answer as cancelled
 * when it is empty.
 */
#include "FileDialogs.h"

namespace {
SaveFileHandler& SaveHandler()
{
    static SaveFileHandler handler;
    return handler;
}

PrintHandler& PrintHandlerSlot()
{
    static PrintHandler handler;
    return handler;
}
}

SaveFileHandler SetSaveFileHandler(SaveFileHandler handler)
{
    SaveFileHandler previous = SaveHandler();
    SaveHandler() = std::move(handler);
    return previous;
}

PrintHandler SetPrintHandler(PrintHandler handler)
{
    PrintHandler previous = PrintHandlerSlot();
    PrintHandlerSlot() = std::move(handler);
    return previous;
}

QString AskSaveFileName(const SaveFileRequest& request)
{
    // An empty slot gives an empty path, which callers read as cancelled.
    return SaveHandler() ? SaveHandler()(request) : QString();
}

bool PrintWithDialog(const PrintDrawing& drawing)
{
    return PrintHandlerSlot() ? PrintHandlerSlot()(drawing) : false;
}
