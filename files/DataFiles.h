// Parameter data files.
#pragma once

int ReadFileInteractive();
int WriteFileInteractive(int dataSet);
