// The pager link: request and reply frames, programming mode and keepalive.
#pragma once

// The idle routine of key waits and long loops: 7200h once after the
// print-screen key, otherwise -1. The argument is not used.
int Keepalive(int unused);
