#include "ClassArchive.h"
