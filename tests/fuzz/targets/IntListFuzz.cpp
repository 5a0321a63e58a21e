// The comma-list parser of control positions: the count never depends on
// the capacity, and what it stores does not either.
#include "FuzzCheck.h"
#include "TextUtil.h"

#include <QString>
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(Bytes(data, size));
    int many[16];
    int few[3];
    const int count = ParseIntList(text, many, 16);
    Require(count >= 0 && count <= text.size());
    Require(ParseIntList(text, few, 3) == count);
    Require(ParseIntList(text, nullptr, 0) == count);
    Require(std::equal(few, few + std::min(count, 3), many));
    return 0;
}
