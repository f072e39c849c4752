// The data file station for fuzz targets: set up once, removed at exit.
#pragma once

#include "tests/support/DataFileFixture.h"

class DataFileFuzzStation : public DataFileTest {
public:
    // The station, set up on first use.
    static DataFileFuzzStation& Get();
    // Back to a fresh read-write set and no exit code before each input.
    void Prepare();
    void Write(const char* name, const uint8_t* data, size_t size) const;

private:
    void TestBody() override {}
};
