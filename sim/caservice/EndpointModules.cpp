// The list of the stand-in's modules.
#include "EndpointModule.h"

#include "sim/caservice/AdminEndpoints.h"
#include "sim/caservice/CertificateEndpoints.h"
#include "sim/caservice/CloudAccountEndpoints.h"
#include "sim/caservice/CloudFileEndpoints.h"
#include "sim/caservice/DeviceEndpoints.h"
#include "sim/caservice/DownloadEndpoints.h"
#include "sim/caservice/ParamsEndpoints.h"
#include "sim/caservice/ServicePages.h"
#include "sim/caservice/VersionEndpoints.h"
#include "sim/caservice/VoucherEndpoints.h"

namespace caservice {

// Returns the same vector on every call: the function-local static is built once, on first use,
// and C++ makes that first initialization thread-safe.
const std::vector<EndpointModule>& EndpointModules()
{
    // Each factory runs once, here, and its returned struct is copied into the vector. The order
    // of this list is the registration order the header describes.
    static const std::vector<EndpointModule> modules = {
        AdminModule(),
        ParamsModule(),
        DeviceModule(),
        VersionModule(),
        ServicePagesModule(),
        DownloadModule(),
        VoucherModule(),
        CertificateModule(),
        CloudAccountModule(),
        CloudFileModule(),
    };
    return modules;
}

} // namespace caservice
