// How the start-up check asks the user about an update: the message box, or a test's script.
#pragma once

#include "framework/types/TipContent.h"

class IUpdateQuestion {
public:
    virtual ~IUpdateQuestion() = default;
    // Called on the worker thread; answers the box's result (1 first button, 2 second, 0 closed).
    virtual int Ask(const TipContent& content) = 0;
};
