// Served installers written straight into the service's files folder with its own signing code.
#include "sim/caservice/testsupport/InstallerPublisher.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "sim/caservice/InstallerFiles.h"
#include "sim/caservice/PublisherKey.h"

namespace caservice::testsupport {

// Only stores the data folder; no file or key is touched until a publish or tamper call.
InstallerPublisher::InstallerPublisher(std::string dataDir)
    : m_dataDir(std::move(dataDir))
{
}

std::string InstallerPublisher::FilePath(const std::string& file) const
{
    // Served files sit in the "files" subfolder of the data folder, so "setup.exe" becomes the
    // data folder joined with "files" and then "setup.exe".
    return platform::JoinPath(platform::JoinPath(m_dataDir, "files"), file);
}

bool InstallerPublisher::Publish(const std::string& file, const std::string& content,
    const std::string& program, const std::string& version) const
{
    // The publisher key is opened again on each call. If it cannot be opened, the && stops the
    // call, nothing is written and false is returned.
    PublisherKey publisher;
    return publisher.Open(PublisherDir(m_dataDir))
        && WriteSignedInstaller(
            platform::DirName(FilePath(file)), publisher, file, content, program, version);
}

bool InstallerPublisher::PublishWithManifestOf(const std::string& file, const std::string& content,
    const std::string& described, const std::string& program, const std::string& version) const
{
    PublisherKey publisher;
    // Order matters. Publish first writes `described` with its signature and manifest. Only then
    // is `content` written signed under the same name. Swapping the steps would leave `described`
    // as the served bytes.
    return Publish(file, described, program, version) && publisher.Open(PublisherDir(m_dataDir))
        && WriteSignedFile(platform::DirName(FilePath(file)), publisher, file, content, 0755);
}

bool InstallerPublisher::Tamper(const std::string& file, const std::string& content) const
{
    // Replaces just the file's bytes. No key is opened.
    return platform::ReplaceFileAtomically(FilePath(file), content);
}

} // namespace caservice::testsupport
