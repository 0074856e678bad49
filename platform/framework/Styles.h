#pragma once
// The style bits live once, at global scope with their Windows values, so
// that `using namespace framework` never makes a name ambiguous.
#include "platform/framework/WindowStyles.h"
