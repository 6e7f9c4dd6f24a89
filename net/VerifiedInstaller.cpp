// Installers checked from the descriptor they were written through, and started from it.
#include "VerifiedInstaller.h"

#include "config/Settings.h"
#include "net/FileDownload.h"
#include "net/InstallerSignature.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace net {
namespace {

// Upper bound for the publisher key, signature and manifest files read here; the installer itself
// is read against kLargestSignedFile instead.
constexpr std::size_t kLargestCompanion = 64 * 1024;
// The installer is owner-only and executable (0700); each companion file is owner read/write only
// (0600).
constexpr unsigned kInstallerMode = 0700;
constexpr unsigned kCompanionMode = 0600;

// A setting that starts with '/' is used as an absolute path; any other value, an empty one
// included, is joined to the program folder. An empty optional means that no key could be read.
std::optional<std::string> ReadPublisherKey()
{
    const std::string file = ReadSetting(setting::kPublisherKeyFile);
    return platform::ReadFileNoFollow(
        !file.empty() && file[0] == '/' ? file : platform::JoinPath(platform::ProgramDir(), file),
        kLargestCompanion);
}

// Installers run without a terminal, as the shell's "open" verb starts them.
platform::ProcessStreams QuietStreams()
{
    platform::ProcessStreams streams;
    streams.outputFile = "/dev/null";
    streams.errorFile = "/dev/null";
    return streams;
}

} // namespace

const char* InstallerRefusal(InstallerResult result)
{
    switch (result) {
    case InstallerResult::NO_PRIVATE_FOLDER:
        return "安装程序的私有下载目录无法创建";
    case InstallerResult::NO_PUBLISHER_KEY:
        return "发布者公钥无法读取,安装程序无法校验";
    case InstallerResult::SIGNATURE_REFUSED:
        return "安装程序签名校验失败";
    case InstallerResult::MANIFEST_REFUSED:
        return "安装程序清单缺失或签名校验失败";
    case InstallerResult::OTHER_PROGRAM:
        return "安装程序清单所列程序不符";
    case InstallerResult::VERSION_REFUSED:
        return "安装程序清单版本不高于当前版本,拒绝回退";
    case InstallerResult::HASH_MISMATCH:
        return "安装程序与清单的SHA-256不符";
    case InstallerResult::VERIFIED:
    case InstallerResult::DOWNLOAD_FAILED:
        break;
    }
    // Reached only for VERIFIED and DOWNLOAD_FAILED, which are not refusals. Every result is a
    // string literal, so the caller frees nothing.
    return "";
}

VerifiedInstaller::VerifiedInstaller(const TransportTimeouts& timeouts)
    : m_timeouts(timeouts)
{
}

std::string VerifiedInstaller::Path() const
{
    return m_folder ? platform::JoinPath(m_folder->Path(), m_name) : std::string();
}

std::string VerifiedInstaller::PassedPath() const
{
    return m_installer ? m_installer->PassedPath() : std::string();
}

std::optional<platform::OpenFile> VerifiedInstaller::Download(
    const std::string& url, const std::string& name) const
{
    // Requires m_folder to be set, since it is dereferenced without a test; only Check calls it,
    // after Fetch has made the folder. Failure to create the file, transfer it or finish writing
    // gives nullopt.
    std::optional<platform::OpenFile> file
        = platform::OpenFile::CreateNew(platform::JoinPath(m_folder->Path(), name), kCompanionMode);
    if (!file || !FileDownload(m_timeouts).Run(url, *file) || !file->FinishWriting())
        return std::nullopt;
    return file;
}

InstallerResult VerifiedInstaller::Fetch(
    const std::string& url, const std::string& name, const ManifestRequirement& requirement)
{
    // State is cleared before anything else, so a fetch that fails or is refused never leaves an
    // earlier verified installer startable.
    m_verified = false;
    m_installer.reset();
    // Names that come out of BaseName empty, "." or ".." are refused with the same result as a
    // folder that cannot be made.
    m_name = platform::BaseName(name);
    // Each fetch makes a new private folder in the temp directory. Assigning it replaces, and so
    // ends, any folder from an earlier fetch.
    m_folder = platform::PrivateFolder::Create(platform::TempDir(), "velmora-installer-");
    if (!m_folder || m_name.empty() || m_name == "." || m_name == "..")
        return InstallerResult::NO_PRIVATE_FOLDER;
    // The installer stays open after writing, so Check reads the same descriptor that Start later
    // runs.
    m_installer = platform::OpenFile::CreateNew(Path(), kInstallerMode);
    if (!m_installer)
        return InstallerResult::NO_PRIVATE_FOLDER;
    if (!FileDownload(m_timeouts).Run(url, *m_installer) || !m_installer->FinishWriting())
        return InstallerResult::DOWNLOAD_FAILED;
    // Only a VERIFIED result sets m_verified, and Start and StartPassing both test it.
    const InstallerResult result = Check(url, requirement);
    m_verified = result == InstallerResult::VERIFIED;
    return result;
}

InstallerResult VerifiedInstaller::Check(const std::string& url, const ManifestRequirement& requirement) const
{
    // The key is read first, so without a key no signature or manifest is downloaded.
    const std::optional<std::string> publisherKey = ReadPublisherKey();
    if (!publisherKey)
        return InstallerResult::NO_PUBLISHER_KEY;
    // Reading one byte past kLargestSignedFile lets an oversized installer arrive longer than the
    // limit rather than cut to exactly the limit.
    const std::optional<std::string> content = m_installer->ReadAll(kLargestSignedFile + 1);
    std::optional<platform::OpenFile> signatureFile = Download(url + ".sig", m_name + ".sig");
    const std::optional<std::string> signature
        = signatureFile ? signatureFile->ReadAll(kLargestCompanion) : std::nullopt;
    // A missing installer text, a missing signature or any result other than VALID gives
    // SIGNATURE_REFUSED, and the manifest is then never fetched.
    if (!content || !signature
        || VerifySignature(*content, *signature, *publisherKey) != SignatureCheck::VALID)
        return InstallerResult::SIGNATURE_REFUSED;

    // The manifest and its signature are both downloaded, and the signature is checked with the
    // same key before parsing, so unsigned text never reaches ParseInstallerManifest.
    std::optional<platform::OpenFile> manifestFile = Download(url + ".manifest", m_name + ".manifest");
    std::optional<platform::OpenFile> manifestSignatureFile
        = Download(url + ".manifest.sig", m_name + ".manifest.sig");
    const std::optional<std::string> manifestText
        = manifestFile ? manifestFile->ReadAll(kLargestCompanion) : std::nullopt;
    const std::optional<std::string> manifestSignature
        = manifestSignatureFile ? manifestSignatureFile->ReadAll(kLargestCompanion) : std::nullopt;
    if (!manifestText || !manifestSignature
        || VerifySignature(*manifestText, *manifestSignature, *publisherKey) != SignatureCheck::VALID)
        return InstallerResult::MANIFEST_REFUSED;
    // A manifest that is signed but cannot be parsed is refused the same way as an unsigned one.
    const std::optional<InstallerManifest> manifest = ParseInstallerManifest(*manifestText);
    if (!manifest)
        return InstallerResult::MANIFEST_REFUSED;
    // CheckManifest is given the installer bytes for its hash comparison. HASH_MISMATCH leaves the
    // switch to the return below.
    switch (CheckManifest(*manifest, requirement, *content)) {
    case ManifestCheck::ACCEPTED:
        return InstallerResult::VERIFIED;
    case ManifestCheck::OTHER_PROGRAM:
        return InstallerResult::OTHER_PROGRAM;
    case ManifestCheck::VERSION_REFUSED:
        return InstallerResult::VERSION_REFUSED;
    case ManifestCheck::HASH_MISMATCH:
        break;
    }
    return InstallerResult::HASH_MISMATCH;
}

bool VerifiedInstaller::Start(const std::vector<std::string>& arguments, platform::ChildProcess& child) const
{
    // The short-circuit means m_installer is only used once something has been verified. The child
    // is started from the open file, not from a path.
    return m_verified && child.StartOpenFile(*m_installer, m_name, arguments, QuietStreams());
}

bool VerifiedInstaller::StartPassing(const std::string& program, const std::vector<std::string>& arguments,
    platform::ChildProcess& child) const
{
    platform::ProcessStreams streams = QuietStreams();
    // The child receives the checked file as passedFile and finds it through PassedPath(); the
    // program starts only when m_verified is set.
    streams.passedFile = &*m_installer;
    return m_verified && child.Start(program, arguments, streams);
}

} // namespace net
