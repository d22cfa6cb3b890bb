#include "iversioncontrol.h"
