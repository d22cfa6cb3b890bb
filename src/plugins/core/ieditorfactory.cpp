#include "ieditorfactory.h"
