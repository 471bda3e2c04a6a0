#pragma once

// The class registry declares the macro that gives a class its published-property table; this
// header only makes sure every class sees the same definition of it.
#include "ui/ClassRegistry.h"

#ifndef QX_DECLARE_CLASSINFO
#define QX_DECLARE_CLASSINFO
#endif
