// How many processors the program may run on, and how many worker threads it is asked for.
#pragma once

// usableProcessors and workersAsked are declared beside the worker pool they size.
#include "base/interfaces/worker_pool.h"
