#include "ieditor.h"
