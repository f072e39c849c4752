// Activity log and archives.
#pragma once

int LogFileDisplay();
int ArchiveFileDisplay();
