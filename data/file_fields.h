#pragma once

#include "platform/runtime/FieldReader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nimro10 {

// Ends a file load: the message (Shift-JIS) says what is wrong with the file.
struct LoadError {
    std::string message;
};

// The values a number field may hold: those the entry forms can produce (and the grid and
// positions the program computes from them), so that a file the program would never write,
// or a value a single-precision or LONG variable cannot hold, is refused where it is read.
struct FieldRange {
    const char* name; // the field's name in the message (UTF-8)
    double lowest;
    double highest;
    bool zeroAllowed = false; // 0 (not reported) is valid besides the range
};

// The fields of one data file, read in order; every failure throws LoadError, so a loader
// reads as a plain sequence of fields and stops at the first fault.
class FileFields {
  public:
    explicit FileFields(std::string_view bytes) : m_reader(bytes) {}

    // The next field, blanks around it dropped. The data ending early, also right after a
    // "," (an empty last field with no line end), is a fault.
    std::string text();
    // The next field as a number; an empty field reads 0, any other text that is no number
    // is a fault whose message names the line.
    double number();
    // The next field as a number within the range; a value outside it is a fault whose
    // message names the line and the field.
    double number(const FieldRange& range);
    // The next field as a whole count 0..limit (rounded to the nearest, halves to even).
    int count(int limit);
    // Skips n fields.
    void skip(int n);

  private:
    platform::FieldReader m_reader;
};

} // namespace nimro10
