#include "iexternaleditor.h"
