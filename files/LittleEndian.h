// Little-endian number fields of the program's binary files.
#pragma once

#include <cstdint>

inline void PutLittleEndian(uint8_t* field, uint32_t value, int size)
{
    // Lowest byte first: 0x1234 in 2 bytes is stored as 34 12, and higher bytes are dropped.
    for (int i = 0; i < size; ++i)
        field[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t GetLittleEndian(const uint8_t* field, int size)
{
    uint32_t value = 0;
    // Starts at the highest byte, so field[0] ends up lowest.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | field[i];
    return value;
}
