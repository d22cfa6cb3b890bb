#include "idocumentfactory.h"
