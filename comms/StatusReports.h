// Progress on the status line and failures reported, shared by the pager
// commands and the steps below them.
#pragma once

// A failed operation reported as an error, the keepalive switched on first,
// with why the line failed when it has (AddLineFailure); -1.
int ReportPagerFailure(int message);
int ReportPagerFailureText(const char* text);

// The message formatted with the product name of the type ("???????" for a
// type not in the product table) as a warning; the warning's answer.
int WarnAboutProductType(int message, int productType, int confirm);

// Progress on the status line: the text formatted with the percentage.
int ShowStatusText(const char* text, int percent);
// A message with a percentage, or (percent < 0) as it stands.
int ShowStatusMessage(int message, int percent = -1);
