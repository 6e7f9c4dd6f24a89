/* The public header compiled as C, as invoicing software includes it; built, not run. */
#include "contracts/Tesker.h"

#define TESKER_NAME(name, parameters, arguments) #name,
const char* const kTeskerExportNames[TESKER_EXPORT_COUNT] = { TESKER_EXPORTS(TESKER_NAME) };
