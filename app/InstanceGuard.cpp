#include "app/InstanceGuard.h"
