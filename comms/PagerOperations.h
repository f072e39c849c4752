// Pager operations: read, program, verify, reset, prompts, port choice.
#pragma once

int PagerAccess(int command);
