// Parts of the edit screen's field validation.
#pragma once

#include <initializer_list>

#include "core/MessageFormat.h"
#include "ui/Screens.h"

// The SVC or POC field: its digits checked one by one against the code maps.
int ValidateCodeField(kit::TRANSACTION t, const EditFieldInfo& field);
// Composes the message with the arguments in AlertText and reports it as an error.
void ReportCodeMessage(int message, std::initializer_list<FormatArg> args);
