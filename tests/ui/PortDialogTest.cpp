// The serial port choice with one and with two ports fitted.
#include "ui/PortDialog.h"
#include "comms/Hardware.h"
#include "core/Configuration.h"
#include "core/ResultCodes.h"
#include "tests/ui/DialogFixture.h"

namespace {

constexpr int kSpace = 0x0020;

// SerialPortsFitted is global, so the flags found at set-up are put back before the base class
// tears down, and a test may change them through Fit.
class PortDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        fitted_[0] = SerialPortsFitted[0];
        fitted_[1] = SerialPortsFitted[1];
    }
    void TearDown() override
    {
        SerialPortsFitted[0] = fitted_[0];
        SerialPortsFitted[1] = fitted_[1];
        DialogTest::TearDown();
    }
    static void Fit(int com1, int com2)
    {
        SerialPortsFitted[0] = com1;
        SerialPortsFitted[1] = com2;
    }
    int fitted_[2] = {};
};

TEST_F(PortDialog, OnePortFitted)
{
    Fit(1, 0);
    // With one port fitted Space has nothing to change to and 'x' is ignored: COM1 stays and the
    // dialog goes on waiting.
    Keys({kSpace, 'x'});
    EXPECT_TRUE(StillWaiting([] { SelectCOMPort(); }));
    EXPECT_EQ(Screen(12, 37, 5), "COM1 ");
    EXPECT_EQ(bios::ScreenCell(12, 37).attribute, 0x70) << "field contents in entry 28";
    EXPECT_EQ(bios::ScreenCell(12, 33).attribute, 0x17) << "window in entry 25";
    EXPECT_NE(Row(11).find(Text(62)), std::string::npos);

    RestartInterface();
    Keys({kSpace, kEnter});
    EXPECT_EQ(SelectCOMPort(), 0);
    Fit(0, 1);
    Keys({kEnter});
    EXPECT_EQ(SelectCOMPort(), 1);
}

TEST_F(PortDialog, TwoPortsStartOnTheCurrentOne)
{
    Fit(1, 1);
    ComPort = 1;
    EXPECT_TRUE(StillWaiting([] { SelectCOMPort(); }));
    EXPECT_EQ(Screen(12, 37, 4), "COM2");

    RestartInterface();
    Keys({kSpace, kEnter});
    EXPECT_EQ(SelectCOMPort(), 0);
    // Starting on COM2 again, two presses of Space go to COM1 and back, which gives 1. Had the
    // call before stored its 0 in ComPort, they would end on COM1 and give 0.
    Keys({kSpace, kSpace, kEnter});
    EXPECT_EQ(SelectCOMPort(), 1);
    ComPort = 0;
    Keys({kSpace, kEscape});
    EXPECT_EQ(SelectCOMPort(), RESULT_REPORTED) << "Esc cancels: the current port stays";
    EXPECT_TRUE(bios::test::KeyQueueEmpty());
}

} // namespace
