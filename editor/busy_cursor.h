#pragma once
// The editor's commands show the platform's busy cursor while they work.

#include "platform/busy_cursor.h"
