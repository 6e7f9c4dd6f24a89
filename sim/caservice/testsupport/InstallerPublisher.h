// InstallerPublisher: tests replace what a running caservice serves as an installer, signed by its publisher
// key as at seeding, or with one of the faults a server on the path could cause.
#pragma once

#include <string>

namespace caservice::testsupport {

class InstallerPublisher {
public:
    // `dataDir` is the service's data folder (its publisher key and served files).
    explicit InstallerPublisher(std::string dataDir);

    // Serves `content` as the installer file `file` ("setup.exe", "NorvaleControl.exe", ...) with its
    // signature and a signed manifest naming `program` and `version`.
    bool Publish(const std::string& file, const std::string& content, const std::string& program,
        const std::string& version) const;
    // Serves `content` signed, with the signed manifest of other bytes (`described`).
    bool PublishWithManifestOf(const std::string& file, const std::string& content,
        const std::string& described, const std::string& program, const std::string& version) const;
    // Replaces the served bytes only: signature and manifest stay those of the former content.
    bool Tamper(const std::string& file, const std::string& content) const;

    std::string FilePath(const std::string& file) const;

private:
    std::string m_dataDir;
};

} // namespace caservice::testsupport
