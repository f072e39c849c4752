// The screen page section of DATA.DB. Pages are numbered from 1 in every
// interface; fields on a page from 0.
#pragma once

#include "database/DataItems.h"
#include "database/DatabaseFormat.h"
#include "platform/dos/DosFile.h"

struct ScreenPageField {
    unsigned DataItemNumber;
    unsigned Row;
    unsigned PromptCol;
    unsigned PromptLength;
    unsigned FieldLength;
    unsigned PictureIndex; // message number of the input template
    unsigned PromptIndex;  // message number of the prompt text
};

struct ScreenPageInfo {
    unsigned ItemsOnPage;
    tProtectionInfo PageAccess;
    ScreenPageField ScreenPageFields[kMaxFieldsOnPage];
};

struct ScreenPageDatabaseTag {
    unsigned NoOfPages;
    ScreenPageInfo* Pages;
};
extern ScreenPageDatabaseTag ScreenPageDatabase;

// Section reader: 0, or -1020 on a short read or a page of more than 30
// fields (exit code 26).
int ReadScrPage(dos::FILE* file);
