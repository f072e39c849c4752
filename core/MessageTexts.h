// The message texts of the product database: every user-facing text is a
// message number looked up here. The database loader fills the table.
#pragma once

#include <cstdint>

struct TextMessageDatabaseTag {
    uint16_t NoOfStrings;
    uint16_t MinStringRef; // always 0
    uint16_t MaxStringRef; // NoOfStrings - 1
    char** Descriptors;    // entry i points at text i inside ConfigurableText
};
extern TextMessageDatabaseTag TextMessageDatabase;
extern char* ConfigurableText;

// 0 with the text, or -1032 with "!!!!UNKNOWN MESSAGE!!!" (exit code 30 recorded).
int GetTextString(int Reference, const char** vpText);
