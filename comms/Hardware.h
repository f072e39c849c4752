// Hardware set-up and optical interface detection.
#pragma once

int InitialiseHardware();
