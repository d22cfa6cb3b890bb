#include "icorelistener.h"
