#include "ioutputpane.h"
