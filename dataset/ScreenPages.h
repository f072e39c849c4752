// Screen page lookups for the edit and view screens: page and field access,
// counts and where and how one field is drawn.
#pragma once

int GetPageProtection(int page);
int VisibleItemsOnPage(int page);
int EditableOfItemsOnPage(int page);
// vpPromptText must hold PromptLength + 1 bytes.
int GetItemDisplayInfo(int page, int field, int* vpDataItem, int* vpType, int* vpRow, int* vpCol, int* vpProtection,
                       char* vpPromptText, int* vpPromptCol, const char** vpPicture);
