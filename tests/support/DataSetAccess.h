// Reading and writing item values of a data set from a test, with every
// access expected to succeed.
#pragma once

#include <cstdint>
#include <string>

#include "core/Program.h"

class DataSetAccess {
protected:
    uint32_t Word(int item, int set = READ_WRITE_DATA_SET) const;
    void SetWord(int item, uint32_t value, int set = READ_WRITE_DATA_SET) const;
    std::string Text(int item, int set = READ_WRITE_DATA_SET) const;
    void SetText(int item, const std::string& text, int set = READ_WRITE_DATA_SET) const;
};
