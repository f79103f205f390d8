#include "photo/pipeline/PhotoGeo/Core/Utl.h"
