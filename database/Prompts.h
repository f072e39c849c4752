// The prompts index section of DATA.DB and the prompts database PROMPTS.DB.
#pragma once

#include <cstdint>

#include "platform/dos/DosFile.h"

struct PromptsInfo {
    int PromptsVariant;
    int MessagesVariant;
    int MaskVariant; // lowest mask number the record applies to
    int Product;
    int IICAddress;
    int EEPROMOffset;
    int DataLength;
    uint32_t DataIndex; // offset of the data in PROMPTS.DB
};

struct PromptsDatabaseTag {
    int NoOfPrompts;
    PromptsInfo* Prompts;
};
extern PromptsDatabaseTag PromptsDatabase;

extern const char* PromptsDatabaseFile; // "PROMPTS.DB"

// Section reader: 0 or -1009 (exit code 26, file closed).
int ReadPrompts(dos::FILE* file);
// The first record of the product whose lowest mask number is not above Mask:
// 0, or -1037 (exit code 33).
int GetPromptDetails(int Product, int Mask, int* vpIICAddress, int* vpEEPROMOffset, int* vpDataLength);
// The first record matching all four keys, with its data read from PROMPTS.DB
// into a new buffer (DataLength + 1 bytes, freed by the caller with
// dos::farfree): 0, -1008, -1021, -1030 or -1037.
int GetPromptsData(int Product, int PromptsVariant, int MessagesVariant, int Mask, int* vpIICAddress,
                   int* vpEEPROMOffset, uint8_t** vpData, int* vpDataLength);
