// Must not compile: the add-on's code does not see the host's control side.
#include "Control.hpp"
