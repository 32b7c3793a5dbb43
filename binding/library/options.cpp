/*
 * Defines the one libraryOptions object, whose construction sets the options' defaults.
 */
#include "binding/library/options.h"

LibraryOptions libraryOptions;
