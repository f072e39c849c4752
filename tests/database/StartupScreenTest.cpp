/*
 * Runs InitialiseDatabase against a small database on disk and checks the startup screen it draws
 * and the status the program ends with. SetUp switches to a headless screen, resets the program
 * state and writes the database. The tests then set InitErrors and ComPort before the call, since
 * these choose the problem lines shown. Problem lines go to the line held in StartupFreeLine,
 * which moves down as they are written.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Configuration.h"
#include "core/MessageNumbers.h"
#include "core/Station.h"
#include "database/Database.h"
#include "platform/bios/Console.h"
#include "platform/host/ProgramExit.h"
#include "tests/support/DatabaseFixture.h"
#include "ui/StartupScreen.h"

namespace {

class StartupScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        bios::test::UseHeadlessScreen();
        fixture::ResetProgramState(INTERACTIVE_MODE);
        StartupFreeLine = 2;
        directory.Write(fixture::SmallDatabase());
    }
    static std::string Row(int row) { return bios::test::ScreenRowText(row); }
    fixture::DatabaseDirectory directory;
};

TEST_F(StartupScreen, RejectedCommandLineEndsWithCode10InBothModes)
{
    for (int mode : {INTERACTIVE_MODE, COMMAND_MODE}) {
        fixture::ResetProgramState(mode);
        InitErrors = INIT_COMMAND_LINE_REJECTED;
        host::test::InterceptExit(true);
        // Stays -1 when no exit is raised, so a normal return from InitialiseDatabase also fails
        // the comparison.
        int status = -1;
        try {
            InitialiseDatabase();
        } catch (const host::test::ProgramExited& exited) {
            status = exited.status;
        }
        host::test::InterceptExit(false);
        EXPECT_EQ(status, CMD_LINE_ERROR) << mode;
    }
}

TEST_F(StartupScreen, CentredLinesAndProblemLines)
{
    UserGroup = SERVICING;
    ComPort = 1;
    InitErrors = INIT_PRINTER_NOT_READY | INIT_PORT_NOT_FITTED;
    ASSERT_EQ(InitialiseDatabase(), 0);
    // "text 3" is 6 characters: column 40 - 3 on the 1-based console.
    EXPECT_EQ(Row(6).find("text 3"), 36u);
    EXPECT_NE(Row(15).find("text 7"), std::string::npos);
    EXPECT_NE(Row(16).find("text 14"), std::string::npos);
    EXPECT_EQ(Row(1).find("text 34"), 0u);
    EXPECT_EQ(Row(2).find("text 36"), 0u);
    EXPECT_EQ(StartupFreeLine, 4);
}

TEST_F(StartupScreen, PortNotFittedIsNamedAsTheOperatorCountsIt)
{
    vxndb::Database database = fixture::SmallDatabase();
    vxndb::SetMessage(database, MSG_PORT_NOT_FITTED, "Serial port COM%d is not fitted");
    directory.Write(database);
    for (int port : {0, 1}) {
        fixture::ResetProgramState(INTERACTIVE_MODE);
        // Put back on every pass, because the line written for the port before has moved it.
        StartupFreeLine = 2;
        ComPort = port;
        InitErrors = INIT_PORT_NOT_FITTED;
        ASSERT_EQ(InitialiseDatabase(), 0);
        EXPECT_EQ(Row(1).find("Serial port COM" + std::to_string(port + 1) + " is not fitted"), 0u) << port;
    }
}

} // namespace
