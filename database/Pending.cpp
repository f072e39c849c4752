// Placeholder until the database loader exists: no database can be loaded.
#include "core/Reporting.h"
#include "core/ResultCodes.h"
#include "database/Database.h"

ProductTypes ProductTypeDatabase[kProductTypeCount];
DataItemDatabaseTag DataItemDatabase;
uint16_t TotalDataSet;

int InitialiseDatabase() { return RESULT_DATABASE_NOT_OPENED; }

int GetTextString(int, const char** vpText)
{
    *vpText = "!!!!UNKNOWN MESSAGE!!!";
    RecordExitCode(ITEM_NOT_IN_DATABASE);
    return RESULT_UNKNOWN_MESSAGE;
}
