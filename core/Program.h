#pragma once
#include "core/Station.h"
#include "program/Program.h"
