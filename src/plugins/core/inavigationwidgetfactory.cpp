#include "inavigationwidgetfactory.h"
