// Who answers the message boxes instead of the user, when a test installed one.
#pragma once

#include "framework/types/TipContent.h"

class ITipAnswerer {
public:
    virtual ~ITipAnswerer() = default;
    // The result of a box with `content` (1, 2 or 0). Called on the UI thread; the answerer stays installed
    // until the call returns.
    virtual int Answer(const TipContent& content, bool onUiThread) = 0;
};
