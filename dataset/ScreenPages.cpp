/*
 * Answers questions about the screen pages held in ScreenPageDatabase: who may see or edit a page,
 * how many of its items count as visible or editable, and where one field is drawn. Each public
 * function first gets the page record through CheckedPage and gives RESULT_PAGE_NOT_IN_DATABASE
 * when there is none. Pages are numbered from 1 but fields from 0. The answers depend on the
 * shared UserGroup and CurrentDataSet, so they can change between calls.
 */
#include "dataset/ScreenPages.h"

#include <cstring>

#include "core/MessageFormat.h"
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"

namespace {

// The page check: the page record, or null with exit code 30 recorded.
const ScreenPageInfo* CheckedPage(int page)
{
    if (page >= 1 && static_cast<unsigned>(page) <= ScreenPageDatabase.NoOfPages)
        return &ScreenPageDatabase.Pages[page - 1];
    RecordExitCode(ITEM_NOT_IN_DATABASE);
    return nullptr;
}

// Caps the stored count at kMaxFieldsOnPage, so loops over the fields stay within that limit even
// if the record claims more.
int FieldCount(const ScreenPageInfo& info)
{
    return info.ItemsOnPage < kMaxFieldsOnPage ? static_cast<int>(info.ItemsOnPage) : kMaxFieldsOnPage;
}

// The field is not checked here; callers keep it from 0 up to but not including FieldCount.
int FieldItem(const ScreenPageInfo& info, int field)
{
    return static_cast<int>(info.ScreenPageFields[field].DataItemNumber);
}

} // namespace

int GetPageProtection(int page)
{
    const ScreenPageInfo* info = CheckedPage(page);
    if (!info)
        return RESULT_PAGE_NOT_IN_DATABASE;
    return AccessLevel(info->PageAccess, UserGroup);
}

int VisibleItemsOnPage(int page)
{
    const ScreenPageInfo* info = CheckedPage(page);
    if (!info)
        return RESULT_PAGE_NOT_IN_DATABASE;
    // Level 0 hides the whole page, whatever its items would allow.
    if (GetPageProtection(page) == 0)
        return 0;
    int count = 0;
    bool productTypeCounted = false;
    for (int field = 0; field < FieldCount(*info); ++field) {
        const int item = FieldItem(*info, field);
        if (SupportedProduct(item, CurrentDataSet) && GetDataItemProtection(CurrentDataSet, item) > 0) {
            ++count;
            productTypeCounted = productTypeCounted || item == kProductTypeItem;
        }
    }
    // The product type item is left out of the count: 12 visible fields with it among them give
    // 11.
    return productTypeCounted ? count - 1 : count;
}

int EditableOfItemsOnPage(int page)
{
    const ScreenPageInfo* info = CheckedPage(page);
    if (!info)
        return RESULT_PAGE_NOT_IN_DATABASE;
    // Level 3 is needed twice, for the page here and for each item below.
    if (GetPageProtection(page) != 3)
        return 0;
    int count = 0;
    for (int field = 0; field < FieldCount(*info); ++field) {
        const int item = FieldItem(*info, field);
        if (SupportedProduct(item, READ_WRITE_DATA_SET) && GetDataItemProtection(CurrentDataSet, item) == 3)
            ++count;
    }
    return count;
}

// Fills the outputs step by step, so a text lookup that fails late leaves the earlier ones already
// written. The value starts right after the prompt: a prompt at column 5 with length 20 puts it at
// column 25.
int GetItemDisplayInfo(int page, int field, int* vpDataItem, int* vpType, int* vpRow, int* vpCol, int* vpProtection,
                       char* vpPromptText, int* vpPromptCol, const char** vpPicture)
{
    const ScreenPageInfo* info = CheckedPage(page);
    if (!info)
        return RESULT_PAGE_NOT_IN_DATABASE;
    if (field < 0 || field >= FieldCount(*info)) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_ITEM_NOT_IN_DATABASE;
    }
    const ScreenPageField& layout = info->ScreenPageFields[field];
    // A field naming an item the database does not hold is refused.
    const DataItem* item = CheckedDataItem(static_cast<int>(layout.DataItemNumber));
    if (!item)
        return RESULT_ITEM_NOT_IN_DATABASE;
    *vpDataItem = static_cast<int>(layout.DataItemNumber);
    *vpType = item->ItemType;
    *vpRow = static_cast<int>(layout.Row);
    *vpPromptCol = static_cast<int>(layout.PromptCol);
    *vpCol = static_cast<int>(layout.PromptCol + layout.PromptLength);
    *vpProtection = GetDataItemProtection(CurrentDataSet, *vpDataItem);
    if (GetTextString(static_cast<int>(layout.PictureIndex), vpPicture) < 0) {
        RecordExitCode(ITEM_NOT_IN_DATABASE);
        return RESULT_UNKNOWN_MESSAGE;
    }
    const char* prompt = nullptr;
    if (GetTextString(static_cast<int>(layout.PromptIndex), &prompt) < 0)
        return RESULT_UNKNOWN_MESSAGE;
    const size_t width = layout.PromptLength;
    const size_t length = std::strlen(prompt);
    // The prompt always fills its width exactly: with a width of 10, "Name" is copied as 4
    // characters and followed by 6 spaces, while a longer text is cut at 10.
    const size_t copied = length < width ? length : width;
    std::memcpy(vpPromptText, prompt, copied);
    std::memset(vpPromptText + copied, ' ', width - copied);
    // Neither memcpy nor memset wrote a terminator, and this one lands at index PromptLength.
    vpPromptText[width] = '\0';
    return RESULT_OK;
}
