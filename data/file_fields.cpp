#include "data/file_fields.h"

#include "platform/runtime/NumberText.h"
#include "platform/runtime/Rounding.h"
#include "platform/text/Sjis.h"

namespace nimro10 {

std::string FileFields::text()
{
    std::optional<std::string> field = m_reader.next();
    if (!field)
        throw LoadError{platform::sjis("ファイルが途中で終わっています。")};
    // A field the file ends in right after its comma was cut off: reading it as empty would
    // turn the last value into 0 without a word.
    if (m_reader.lastFieldCutOff())
        throw LoadError{std::to_string(m_reader.lineOfLastField()) +
                        platform::sjis("行目の途中でファイルが終わっています。")};
    return std::move(*field);
}

double FileFields::number()
{
    const std::optional<double> value = platform::parseNumberField(text());
    if (!value)
        throw LoadError{std::to_string(m_reader.lineOfLastField()) +
                        platform::sjis("行目に数値でないデータがあります。")};
    return *value;
}

double FileFields::number(const FieldRange& range)
{
    const double value = number();
    const bool inRange = range.lowest <= value && value <= range.highest;
    if (inRange || (range.zeroAllowed && value == 0))
        return value;
    throw LoadError{std::to_string(m_reader.lineOfLastField()) +
                    platform::sjis(std::string("行目の") + range.name + "が正しくありません。")};
}

int FileFields::count(int limit)
{
    const std::int64_t n = platform::roundHalfEven(number());
    if (n < 0)
        throw LoadError{std::to_string(m_reader.lineOfLastField()) +
                        platform::sjis("行目のデータの数が正しくありません。")};
    if (n > limit)
        throw LoadError{platform::sjis("データの数が多すぎます（１０１件まで）。")};
    return static_cast<int>(n);
}

void FileFields::skip(int n)
{
    for (int k = 0; k < n; ++k)
        text();
}

} // namespace nimro10
