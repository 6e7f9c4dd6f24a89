// The sandboxed control used by the stand-in's tests.
#include "ControlFixture.h"

#include "platform/Paths.h"

namespace cacontrol::testing {

// Every test gets a fresh service. Its certificate folders sit directly under the app-data
// directory, its state sits in ".cacontrol" below that, and its install directory is mapped from a
// fixed Windows path. The ScriptedKey shares `key` with the fixture, so tests can change the key's
// answers while the service owns it.
ControlFixture::ControlFixture()
{
    paths.certRoot = platform::AppDataDir();
    paths.stateDir = platform::JoinPath(platform::AppDataDir(), ".cacontrol");
    paths.installDir = platform::MapFixedPath("C:\\Program Files\\NorvaleControlNew");
    service = std::make_unique<ControlService>(paths, ControlSettings {}, std::make_unique<ScriptedKey>(key));
}

const HolderProfile& ControlFixture::Holder()
{
    static const HolderProfile holder;
    return holder;
}

const TestCertificateSet& ControlFixture::Set()
{
    // Built on first use and kept for the whole test run, so every test sees the same keys and
    // certificates.
    static const TestCertificateSet set = MakeCertificateSet(Holder());
    return set;
}

std::string ControlFixture::ImportSet(const TestCertificateSet& set, const std::string& taxId)
{
    return service->ImportCertbyID(taxId, 1, Base64(set.signCertDer), Base64(set.signKeyDer),
        Base64(set.encCertDer), Base64(set.encKeyDer), kPin);
}

std::string ControlFixture::CertFolder(const std::string& taxId) const
{
    return platform::JoinPath(paths.certRoot, taxId);
}

} // namespace cacontrol::testing
