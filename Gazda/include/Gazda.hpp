// Everything the add-on may call of the host. The control side (tests, host program) is in Control.hpp.
#pragma once

#include "AddOn.hpp"
#include "Attribute.hpp"
#include "AutoText.hpp"
#include "Database.hpp"
#include "Element.hpp"
#include "ElementTypes.hpp"
#include "EventLoop.hpp"
#include "Library.hpp"
#include "Memory.hpp"
#include "Menu.hpp"
#include "Notify.hpp"
#include "Project.hpp"
#include "Selection.hpp"
#include "Types.hpp"
#include "Undo.hpp"
