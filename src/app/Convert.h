#pragma once
// The input fields' text conversions live in the kernels, below every room that reads a
// number from a user's text (the fields, the command line, quantities with units).

#include "kernels/Convert.h"
