// Test helper process: refuses a PIN over and over through the token API, each refusal one call that
// reads, lowers and writes the PIN's retry counter; reports how many refusals the key counted.
//   usbkey_counter_client PIN_NUMBER CALLS STARTED_FILE RESULT_FILE
// Stops early when the key is removed. The result file holds "<refusals> <last result>".
#include "sim/usbkey/tests/ZfPrvApiTable.h"

#include "platform/FileIo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    std::string error;
    const ZfPrvApiTable* api = LoadZfPrvApi(error);
    if (api == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    uint32_t pinNumber = static_cast<uint32_t>(std::atoi(argv[1]));
    long calls = std::atol(argv[2]);
    ZF_HANDLE key = nullptr;
    uint32_t result = api->Usb_Connect(0, 0, &key);
    long refusals = 0;
    for (long i = 0; result == 0 && i < calls; ++i) {
        uint32_t answer = api->Usb_VerifyPinByID(key, pinNumber, "wrong", 5);
        if (answer != ZF_ERR_PIN_WRONG) {
            result = answer;
            break;
        }
        if (++refusals == 1)
            platform::ReplaceFileAtomically(argv[3], "started");
    }
    api->Usb_Disconnect(&key);
    platform::ReplaceFileAtomically(argv[4], std::to_string(refusals) + " " + std::to_string(result));
    return 0;
}
