// A help file of arbitrary bytes shown in the help window and paged (Page
// Down, Page Up, Page Down, Esc): nothing may crash or read past the text,
// and the window must close normally.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Station.h"
#include "platform/bios/Keyboard.h"
#include "tests/support/PagerFixture.h"
#include "ui/HelpWindow.h"
#include "ui/Interface.h"

namespace {

constexpr int kPageDown = 0x5100, kPageUp = 0x4900, kEscape = 0x001B;

class HelpFuzzStation : public PagerTest {
public:
    static HelpFuzzStation& Get()
    {
        static HelpFuzzStation* station = [] {
            auto* created = new HelpFuzzStation;
            created->SetUp();
            created->Load(0);
            OperatingMode = INTERACTIVE_MODE;
            if (InitialisePrompts() != 0)
                std::abort();
            std::atexit([] { Get().TearDown(); });
            return created;
        }();
        return *station;
    }
    void Write(const uint8_t* data, size_t size) const
    {
        WriteHostFile("VXNHELP.HLP", std::vector<uint8_t>(data, data + size));
    }
    void TestBody() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HelpFuzzStation& station = HelpFuzzStation::Get();
    station.Write(data, size);
    for (int key : {kPageDown, kPageUp, kPageDown, kEscape})
        bios::test::PushKey(key);
    if (HelpRoutine(nullptr) != 0)
        std::abort();
    while (!bios::test::KeyQueueEmpty())
        bios::bioskey(0);
    return 0;
}
