// Page access, visible and editable counts and field display information.
#include "dataset/ScreenPages.h"
#include "core/ResultCodes.h"
#include "core/Station.h"
#include "database/Database.h"
#include "dataset/DataItemValues.h"
#include "dataset/FixedItems.h"
#include "tests/dataset/DataSetFixture.h"
#include "tools/vxndb/DatabaseBuilder.h"

namespace {

constexpr int kPrompt = 120;
constexpr int kPicture = 121;

class ScreenPagesTest : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        AddItem(20, UNSIGNED_INT).protections = 0b11'11'10'00;
        AddItem(21, UNSIGNED_LONG).productTypes = 1u << 5;
        vxndb::SetMessage(db_, kPrompt, "Frequency");
        vxndb::SetMessage(db_, kPicture, "99999");
    }
    static vxndb::PageField Field(int item, int promptLength = 5)
    {
        return {static_cast<uint8_t>(item), 4, 2, static_cast<uint8_t>(promptLength), 6, kPicture, kPrompt};
    }
};

TEST_F(ScreenPagesTest, PagesOutsideTheDatabaseAreRefused)
{
    db_.pages = {{0xFF, {Field(20)}}};
    Load();
    for (int page : {0, 2}) {
        SCOPED_TRACE(page);
        int item, type, row, col, protection, promptCol;
        char prompt[8];
        const char* picture;
        const int results[] = {
            GetPageProtection(page), VisibleItemsOnPage(page), EditableOfItemsOnPage(page),
            GetItemDisplayInfo(page, 0, &item, &type, &row, &col, &protection, prompt, &promptCol, &picture)};
        for (int result : results)
            EXPECT_EQ(result, RESULT_PAGE_NOT_IN_DATABASE);
        EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
        DOSReturnCode = 0;
    }
    EXPECT_EQ(GetPageProtection(1), 3);
}

TEST_F(ScreenPagesTest, CountsByGroupPageAndProduct)
{
    db_.pages = {
        {0xFF, {Field(kProductTypeItem)}},
        {0xFF, {Field(kProductTypeItem), Field(20), Field(21)}},
        {0b10'10'10'10, {Field(20)}},
        {0b00'00'00'11, {Field(kProductTypeItem), Field(20)}},
    };
    struct Case {
        int group;
        int set;
        int page;
        int visible;
        int editable;
    };
    const Case cases[] = {
        {DEVELOPMENT, 1, 1, 0, 1},                            // only the product type: the page is empty
        {DEVELOPMENT, 1, 2, 1, 2},                            // item 21 does not exist for product 0
        {DEVELOPMENT, 0, 2, 1, 0},                            // the read-only set is never editable
        {MANUFACTURING, 1, 2, 1, 2}, {SERVICING, 1, 2, 1, 1}, // item 20 shown read-only
        {DEVELOPMENT, 1, 3, 1, 0},                            // a read-only page
        {POS, 1, 4, 0, 1},                                    // item 20 is hidden from POS
        {DEVELOPMENT, 1, 4, 0, 0},                            // the page is hidden from DEVELOPMENT
    };
    Load(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " set " << c.set << " page " << c.page);
        UserGroup = c.group;
        CurrentDataSet = c.set;
        EXPECT_EQ(VisibleItemsOnPage(c.page), c.visible);
        EXPECT_EQ(EditableOfItemsOnPage(c.page), c.editable);
    }
}

TEST_F(ScreenPagesTest, FieldDisplayInformation)
{
    db_.pages = {{0xFF, {Field(20, 5), Field(21, 12), Field(50)}}};
    Load(0);
    UserGroup = SERVICING;
    CurrentDataSet = READ_WRITE_DATA_SET;
    struct Case {
        int field;
        int type;
        int protection;
        int col;
        const char* prompt;
    };
    const Case cases[] = {
        {0, UNSIGNED_INT, 2, 7, "Frequ"}, {1, UNSIGNED_LONG, 0, 14, "Frequency   "}, // not for product 0: hidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        int item = -1, type = -1, row = -1, col = -1, protection = -1, promptCol = -1;
        char prompt[16];
        const char* picture = nullptr;
        ASSERT_EQ(GetItemDisplayInfo(1, c.field, &item, &type, &row, &col, &protection, prompt, &promptCol, &picture),
                  0);
        EXPECT_EQ(item, 20 + c.field);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(row, 4);
        EXPECT_EQ(promptCol, 2);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(protection, c.protection);
        EXPECT_STREQ(prompt, c.prompt);
        EXPECT_STREQ(picture, "99999");
    }
    int item, type, row, col, protection, promptCol;
    char prompt[16];
    const char* picture;
    EXPECT_EQ(GetItemDisplayInfo(1, 2, &item, &type, &row, &col, &protection, prompt, &promptCol, &picture),
              RESULT_ITEM_NOT_IN_DATABASE)
        << "item 50 is not in the database";
    for (int field : {-1, 3})
        EXPECT_EQ(GetItemDisplayInfo(1, field, &item, &type, &row, &col, &protection, prompt, &promptCol, &picture),
                  RESULT_ITEM_NOT_IN_DATABASE);
}

TEST_F(ScreenPagesTest, MissingTextsOfAField)
{
    auto noPicture = Field(20);
    noPicture.pictureIndex = 3000;
    auto noPrompt = Field(20);
    noPrompt.promptIndex = 3000;
    db_.pages = {{0xFF, {noPicture, noPrompt}}};
    Load();
    int item, type, row, col, protection, promptCol;
    char prompt[16];
    const char* picture;
    for (int field : {0, 1}) {
        DOSReturnCode = 0;
        EXPECT_EQ(GetItemDisplayInfo(1, field, &item, &type, &row, &col, &protection, prompt, &promptCol, &picture),
                  RESULT_UNKNOWN_MESSAGE);
        EXPECT_EQ(DOSReturnCode, ITEM_NOT_IN_DATABASE);
    }
}

} // namespace
