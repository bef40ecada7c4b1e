// The font description block lives in the Qt-free layer; painting code includes it from here too.
#pragma once
#include "platform/base/font_desc.h"
