#pragma once

// All of the topology, and the questions that can be asked of it.
#include "host/topology/body.h"
#include "host/topology/queries.h"
