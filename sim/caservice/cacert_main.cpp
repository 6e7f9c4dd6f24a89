// cacert: writes a holder's certificate set from the CA stand-in's store into a folder.
#include "sim/caservice/CertIssueCommand.h"

#include <iostream>

int main(int argc, char** argv)
{
    return caservice::RunCertIssueCommand(
        std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
