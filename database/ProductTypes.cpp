#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "database/Database.h"
#include "database/DatabaseReading.h"

ProductTypes ProductTypeDatabase[kProductTypeCount];

namespace {

constexpr int kLastProductType = kProductTypeCount - 1;

bool Defined(int product)
{
    // The range test comes first, so callers may pass a number that is no valid index.
    return product >= 0 && product < kProductTypeCount && ProductTypeDatabase[product].Valid != 0;
}

// Product types shown by their model name instead of the product code.
const char* ModelName(int product)
{
    switch (product) {
    case 18: return "5710QZT";
    case 20: return "5680QZT";
    default: return nullptr;
    }
}

} // namespace

int ReadProdType(dos::FILE* file)
{
    for (ProductTypes& entry : ProductTypeDatabase) {
        entry = {};
        unsigned valid;
        // An undefined product type still has its flag and name bytes in the file, so both are
        // read for every entry.
        if (!ReadByte(file, &valid) || !ReadBlock(file, entry.ProductName, kProductNameLength))
            return SectionFailure(file, RESULT_DATABASE_NOT_READ, true);
        entry.Valid = static_cast<uint16_t>(valid);
        entry.ProductName[kProductNameLength] = '\0';
    }
    return RESULT_OK;
}

int GetProductTypeString(int Product, const char** vpString)
{
    if (!Defined(Product)) {
        RecordExitCode(UNKNOWN_PRODUCT_TYPE);
        return RESULT_UNKNOWN_PRODUCT_TYPE;
    }
    const char* model = ModelName(Product);
    *vpString = model ? model : ProductTypeDatabase[Product].ProductName;
    return RESULT_OK;
}

int GetNextValidProduct(int CurrentProduct)
{
    if (!Defined(CurrentProduct)) {
        RecordExitCode(UNKNOWN_PRODUCT_TYPE);
        return RESULT_UNKNOWN_PRODUCT_TYPE;
    }
    int product = CurrentProduct;
    // The search wraps round and ends at the latest at CurrentProduct, which was found defined
    // above. Without that check, an empty table would loop for ever.
    do
        product = (product + 1) % kProductTypeCount;
    while (!Defined(product));
    // The highest product type is not returned itself; a caller stepping through the types gets 0
    // in its place.
    return product == kLastProductType ? 0 : product;
}

int GetPreviousValidProduct(int CurrentProduct)
{
    if (!Defined(CurrentProduct)) {
        RecordExitCode(UNKNOWN_PRODUCT_TYPE);
        return RESULT_UNKNOWN_PRODUCT_TYPE;
    }
    int product = CurrentProduct;
    do
        product = (product + kLastProductType) % kProductTypeCount; // one down, from 0 to 31
    while (product != CurrentProduct && (!Defined(product) || product == kLastProductType));
    return product;
}
