#pragma once

#include "vorl/get_seconds.h"
