// The command line: a product code or a command word.
#pragma once

extern int ArgCount;
extern char* param1;
extern char* param2;
extern const char* DefaultProduct;

int ScanCommandLine(int argc, char** argv);
void GetCommandLine(int argc, char** argv);
int ValidateCommandLine();
