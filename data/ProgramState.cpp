#include "data/ProgramState.h"
