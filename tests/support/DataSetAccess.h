// A database fixture loaded into both data sets, and reading and writing item
// values from a test, with every access expected to succeed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Station.h"
#include "dataset/DataSet.h"
#include "tools/vxndb/DatabaseModel.h"

class DataSetAccess {
protected:
    // Writes the database into a host directory (drive C:), loads it and binds
    // both data sets to buffers of this object, filled with EEh.
    void LoadIntoDataSets(const vxndb::Database& database, const std::string& directory);

    uint32_t Word(int item, int set = READ_WRITE_DATA_SET) const;
    void SetWord(int item, uint32_t value, int set = READ_WRITE_DATA_SET) const;
    std::string Text(int item, int set = READ_WRITE_DATA_SET) const;
    void SetText(int item, const std::string& text, int set = READ_WRITE_DATA_SET) const;

private:
    std::vector<uint8_t> buffers_[2];
    std::vector<DataItemDescriptor> descriptors_[2];
};
