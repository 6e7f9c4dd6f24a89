// A private program folder for one fuzz input: what a target writes beside the program (config.ini,
// corvane.log) reaches neither the real folder nor the next input.
#pragma once

#include <string>

namespace fuzz {

class ProgramFolderScope {
public:
    // Makes <temporary folder>/velmora-fuzz-<process id> and points the program folder at it.
    ProgramFolderScope();
    // Removes the folder and restores the real program folder.
    ~ProgramFolderScope();
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace fuzz
