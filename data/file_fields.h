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

// The fields of one data file, read in order; every failure throws LoadError, so a loader
// reads as a plain sequence of fields and stops at the first fault.
class FileFields {
  public:
    explicit FileFields(std::string_view bytes) : m_reader(bytes) {}

    // The next field, blanks around it dropped.
    std::string text();
    // The next field as a number; an empty field reads 0, any other text that is no number
    // is a fault.
    double number();
    // The next field as a whole count 0..limit (rounded to the nearest, halves to even).
    int count(int limit);
    // Skips n fields.
    void skip(int n);

  private:
    platform::FieldReader m_reader;
};

} // namespace nimro10
