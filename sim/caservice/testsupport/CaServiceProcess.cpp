// Running caservice with its input a pipe from here, and talking to its admin endpoints.
#include "CaServiceProcess.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "sim/caservice/AdminToken.h"
#include "sim/caservice/FormText.h"

#include <httplib.h>
#include <json/reader.h>

#include <chrono>
#include <thread>

namespace caservice::testsupport {
namespace {

// Parameters follow std::map order, sorted by name. The first is joined with '?' and the rest with
// '&'. For example, {times:1, mode:many} gives path?mode=many&times=1, and empty params leave the
// path as it is.
std::string Query(const std::string& path, const std::map<std::string, std::string>& params)
{
    std::string target = path;
    char separator = '?';
    for (const auto& [name, value] : params) {
        target += separator + EncodeFormValue(name) + "=" + EncodeFormValue(value);
        separator = '&';
    }
    return target;
}

} // namespace

CaServiceProcess::CaServiceProcess(const std::string& dataDir)
    : m_program(platform::JoinPath(platform::ProgramDir(), "caservice"))
    , m_dataDir(dataDir)
{
    // The folder must exist before launch, because the service writes its admin token there.
    platform::MakePrivateDir(dataDir);
    Launch(true, 0);
}

void CaServiceProcess::Launch(bool seed, int port)
{
    const std::string addressFile = platform::JoinPath(m_dataDir, "address.txt");
    platform::RemoveFile(addressFile); // a restart must not read the last run's address
    std::vector<std::string> arguments { "--data", m_dataDir, "--port", std::to_string(port),
        "--exit-on-stdin-eof" };
    // --seed goes in front of the other arguments.
    if (seed)
        arguments.insert(arguments.begin(), "--seed");
    // A fresh ChildProcess replaces the one from a previous run, so a restart starts clean.
    m_service = platform::ChildProcess();
    // Standard input becomes a pipe from here, and standard output goes to the address file. If
    // the start fails, m_port keeps its value, which is 0 both from construction and after Stop.
    if (!m_service.Start(m_program, arguments, { true, addressFile, {} }))
        return;
    // The service prints its address once it listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 10 ms for up to 20 s. A trailing newline shows the address was fully written,
    // and on timeout m_port stays 0.
    while (std::chrono::steady_clock::now() < deadline) {
        std::optional<std::string> address = platform::ReadWholeFile(addressFile);
        // The token is written before the address is printed.
        if (address && !address->empty() && address->back() == '\n') {
            m_token = ReadAdminToken(m_dataDir).value_or("");
            m_port = std::atoi(address->c_str() + address->rfind(':') + 1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool CaServiceProcess::Restart()
{
    // Stop zeroes m_port, so the old port is saved first. The result is true only when the new run
    // reports that same port, and it is false after a failed start or a timeout.
    const int port = m_port;
    Stop();
    Launch(false, port);
    return m_port == port;
}

CaServiceProcess::~CaServiceProcess()
{
    Stop();
}

std::string CaServiceProcess::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void CaServiceProcess::Stop()
{
    // Closing the pipe ends the service through --exit-on-stdin-eof. Wait then blocks until the
    // process exits.
    m_service.CloseInput();
    m_service.Wait();
    m_port = 0;
}

int CaServiceProcess::AdminPost(
    const std::string& path, const std::map<std::string, std::string>& params, const std::string& body)
{
    httplib::Client client(Host(), m_port);
    auto result = client.Post(Query(path, params).c_str(), AdminHeaders(), body, "application/octet-stream");
    return result ? result->status : 0;
}

Json::Value CaServiceProcess::AdminGetJson(
    const std::string& path, const std::map<std::string, std::string>& params)
{
    httplib::Client client(Host(), m_port);
    auto result = client.Get(Query(path, params).c_str(), AdminHeaders());
    Json::Value root;
    // The result is a null JSON value when there is no answer or the status is not 200. The
    // parser's result is not checked.
    if (result && result->status == 200) {
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        reader->parse(result->body.data(), result->body.data() + result->body.size(), &root, &errors);
    }
    return root;
}

void CaServiceProcess::SetFault(
    const std::string& path, std::map<std::string, std::string> params, const std::string& body)
{
    // params is taken by value, so setting "path" here replaces any "path" key for this request
    // without touching the caller's map.
    params["path"] = path;
    AdminPost("/admin/faults", params, body);
}

void CaServiceProcess::ClearFaults()
{
    AdminPost("/admin/faults/clear", {});
}

httplib::Headers CaServiceProcess::AdminHeaders() const
{
    // The token is the one read at the last launch.
    return { { kAdminTokenHeader, m_token } };
}

} // namespace caservice::testsupport
