// A DOS critical error in interactive mode once the messages are loaded: the
// operator is asked (message 144 for a drive that is not ready) and may retry.
#include <string>

#include "core/Configuration.h"
#include "core/FileAccess.h"
#include "core/MessageFormat.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/Keyboard.h"
#include "platform/dos/CriticalError.h"
#include "platform/host/DriveMap.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/StationFixture.h"

namespace {

class CriticalErrorRetryTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        vxndb::Database database = fixture::SmallDatabase();
        vxndb::SetMessage(database, 144, "Drive not ready - Enter to retry, Esc to give up");
        std::string error;
        ASSERT_TRUE(vxndb::WriteDatabaseFiles(database, root_.string(), &error)) << error;
        CopyText(DatabaseFileDirectory, "C:\\");
        OperatingMode = COMMAND_MODE; // load without the start-up screen
        ASSERT_EQ(InitialiseDatabase(), 0);
        OperatingMode = INTERACTIVE_MODE;
        DOSReturnCode = 0;

        MakeHostDirectory("FLOPPY");
        host::test::MapDrive('A', HostPath("FLOPPY").string());
        dos::test::SetDriveFault('A', dos::kDriveNotReady);
        dos::_harderr(CriticalErrorHandler);
    }
};

TEST_F(CriticalErrorRetryTest, ConfirmingRetriesAndDecliningReturnsTheFailure)
{
    struct {
        const char* keys;
        int prompts;
    } cases[] = {
        {"\x1b", 1},     // declined at once
        {"\r\r\x1b", 3}, // two retries, then declined
    };
    for (const auto& c : cases) {
        DOSReturnCode = 0;
        bios::test::PushKeys(c.keys);
        EXPECT_EQ(fopenAlias("A:\\PAGER.DAT", "rb"), nullptr);
        EXPECT_TRUE(bios::test::KeyQueueEmpty()) << c.prompts << " questions expected";
        EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
    }
}

TEST_F(CriticalErrorRetryTest, ARetryAfterTheDriveIsReadySucceeds)
{
    WriteHostFile("FLOPPY/PAGER.DAT", std::string("data"));
    // The operator readies the drive, then confirms.
    bios::test::PushKey(0x000D);
    dos::test::SetDriveFault('A', dos::kDriveNotReady);
    dos::_harderr([](unsigned, unsigned code, void*) {
        CriticalErrorValue = static_cast<int>(code & 0xFF);
        dos::test::SetDriveFault('A', -1);
        return dos::kCriticalFail;
    });
    dos::FILE* file = fopenAlias("A:\\PAGER.DAT", "rb");
    ASSERT_NE(file, nullptr);
    dos::fclose(file);
    EXPECT_EQ(DOSReturnCode, SUCCESSFUL_BUT_WARNINGS_ISSUED);
}

} // namespace
