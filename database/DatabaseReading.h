// Helpers of the section readers: little-endian reads that fail on a short
// read, section failures and the allocation failures that end the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos/DosFile.h"

// Reads exactly `size` bytes; false on a short read.
bool ReadBlock(dos::FILE* file, void* buffer, size_t size);
bool ReadByte(dos::FILE* file, unsigned* value);
bool ReadSignedByte(dos::FILE* file, int* value);
bool ReadWord(dos::FILE* file, unsigned* value);
bool ReadLong(dos::FILE* file, uint32_t* value);

uint16_t WordAt(const uint8_t* bytes);
uint32_t LongAt(const uint8_t* bytes);

// Records exit code 26, closes the file when asked and returns `result`.
int SectionFailure(dos::FILE* file, int result, bool closeFile);

// Message 16 (interactive mode), exit code `recordedCode` recorded by the
// exit-code rule, file closed; the program ends with the recorded exit code,
// or with `status` when it is not negative.
[[noreturn]] void DatabaseOutOfMemory(dos::FILE* file, int recordedCode, int status = -1);

// Zeroed memory for `count` records of `size` bytes; null for a count of 0.
// When memory is exhausted: DatabaseOutOfMemory with exit code 100.
void* AllocateTable(dos::FILE* file, size_t count, size_t size);
template <typename T>
T* AllocateRecords(dos::FILE* file, size_t count)
{
    return static_cast<T*>(AllocateTable(file, count, sizeof(T)));
}

// Prints a database message without arguments (interactive mode only).
void PrintDatabaseMessage(int number);

// Frees every table of an earlier load, so that a new load starts empty.
void ReleaseDatabaseTables();
