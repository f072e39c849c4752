// Parameter data files: the ASCII form of command mode and the 83-byte binary
// form of the interactive save and load commands.
#pragma once

#include <cstdint>

#include "core/Configuration.h"

constexpr int kDataFileLines = 21;
constexpr int kDataFileLineSize = 73; // 71 characters and CR LF
constexpr int kASCIIDataBufferSize = kDataFileLines * kDataFileLineSize;
constexpr int kBinaryDataFileSize = 83;

// The text of an ASCII data file being written.
extern char ASCIIDataBuffer[kASCIIDataBufferSize];
// The path of the data file being handled: directory and file name.
extern char FilePath[kFilePathSize];

// Separators of the code and frequency templates.
extern const char* const kTemplateSeparators; // ":."

int FormatOutput(int dataSet, char* buffer);
int WriteASCIIDataFile(int dataSet, const char* path);
// Always fills the read-write data set.
int ReadASCIIDataFile(int dataSet, const char* path);
int ReadData(const char* text, int32_t length);
int WriteBinaryDataFile(int dataSet, const char* path);
int ReadBinaryDataFile(int dataSet, const char* path);

// Writes the source characters, in order, into the positions of the first
// count characters of the template that are not separators.
void FormatString(const char* source, char* templ, int count, const char* separators);
// Copies the first count characters of source without the separators, and
// terminates the destination.
void UnformatString(const char* source, char* destination, int count, const char* separators);

// Commands 8 (load the read-write set), 9 and 10 (save a set).
int ReadFileInteractive();
int WriteFileInteractive(int dataSet);
