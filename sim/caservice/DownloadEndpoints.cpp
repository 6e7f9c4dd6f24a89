// Serving files with Content-Length or chunked, ranges included; /admin/downloads adds files. Installers are
// signed, with their signed manifests, at seeding (other files with "caservice sign FILE"): the detached
// signature FILE.sig of the file at PATH is served at PATH.sig.
#include "DownloadEndpoints.h"

#include "platform/Environment.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "sim/caservice/DemoInstallers.h"
#include "sim/caservice/InstallerFiles.h"
#include "sim/caservice/PublisherKey.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace caservice {
namespace {

constexpr std::size_t kPiece = 64 * 1024;
constexpr const char* kInstallerType = "application/octet-stream";

bool CreateSchema(Store& store)
{
    return store.Exec("CREATE TABLE IF NOT EXISTS downloads ("
                      " path TEXT PRIMARY KEY,"
                      " file TEXT NOT NULL,"
                      " chunked INTEGER NOT NULL DEFAULT 0)");
}

bool AddDownload(ServiceContext& context, const std::string& path, const std::string& file, bool chunked)
{
    auto lock = context.store.Lock();
    return context.store
        .Prepare("INSERT INTO downloads (path, file, chunked) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT(path) DO UPDATE SET file = ?2, chunked = ?3")
        .Bind(1, path)
        .Bind(2, file)
        .Bind(3, std::int64_t { chunked })
        .Run();
}

// The folder the control package installs from: $VELMORA_CONTROL_BIN, else the folder of this program
// (the build's bin folder, where libCAControl.so and comreg are built).
std::string ControlSourceDir()
{
    const std::optional<std::string> configured = platform::EnvironmentValue("VELMORA_CONTROL_BIN");
    return configured && !configured->empty() ? *configured : platform::ProgramDir();
}

// The demo installers, each signed and served with its signed manifest.
bool Seed(ServiceContext& context)
{
    struct Installer {
        const char* path;
        const char* file;
        std::string content;
        const char* program;
        const char* version;
        bool chunked;
    };
    const Installer demo[] = {
        { "/corvane/uploadFile/setup.exe", "setup.exe", ProgramUpdateScript(), kUpdateProgram, kUpdateVersion,
            false },
        { "/corvane/uploadFile/NorvaleControl.exe", "NorvaleControl.exe",
            ControlPackageScript(ControlSourceDir()), kControlProgram, kControlVersion, false },
        // The browser installer comes without Content-Length.
        { "/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe", "ChromeStandalone_V42.0.2311.135.exe",
            BrowserInstallerScript(), kBrowserProgram, kBrowserVersion, true },
    };
    PublisherKey publisher;
    if (!platform::MakeDirs(context.FilesDir()) || !publisher.Open(PublisherDir(context.dataDir))
        || !context.store.Exec("DELETE FROM downloads"))
        return false;
    for (const Installer& installer : demo) {
        if (!WriteSignedInstaller(context.FilesDir(), publisher, installer.file, installer.content,
                installer.program, installer.version)
            || !AddDownload(context, installer.path, installer.file, installer.chunked))
            return false;
        for (const char* suffix : { kSignatureSuffix, kManifestSuffix, kManifestSignatureSuffix }) {
            if (!AddDownload(context, installer.path + std::string(suffix),
                    installer.file + std::string(suffix), false))
                return false;
        }
    }
    return true;
}

// Serves one registered file; a "drop" fault ends the body half-way, an "announce" fault gives HEAD
// another length.
void ServeFile(Exchange& exchange)
{
    std::string file;
    bool chunked = false;
    {
        Store& store = exchange.context.store;
        auto lock = store.Lock();
        Statement& row = store.Prepare("SELECT file, chunked FROM downloads WHERE path = ?1");
        const std::string& path = exchange.request.path;
        if (row.Bind(1, path).Step()) {
            file = row.Text(0);
            chunked = row.Int(1) != 0;
        } else if (path.ends_with(kSignatureSuffix)
            && row.Reset().Bind(1, path.substr(0, path.size() - std::strlen(kSignatureSuffix))).Step()) {
            file = row.Text(0) + kSignatureSuffix;
        }
    }
    auto stream = std::make_shared<std::ifstream>(
        platform::JoinPath(exchange.context.FilesDir(), file), std::ios::binary);
    if (file.empty() || !*stream) {
        exchange.response.status = 404;
        exchange.response.set_content("not found", "text/plain");
        return;
    }
    stream->seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(stream->tellg());
    const std::size_t stopAt = exchange.fault && exchange.fault->dropMidBody ? size / 2 : size;
    // The status is left to the server: 200, or 206 for a range.
    exchange.streamed = true;
    if (exchange.request.method == "HEAD" && exchange.fault && exchange.fault->announceLength >= 0) {
        exchange.response.set_content_provider(static_cast<std::size_t>(exchange.fault->announceLength),
            kInstallerType, [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }

    auto read = [stream, stopAt](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (offset >= stopAt)
            return false;
        std::string piece(std::min({ length, kPiece, stopAt - offset }), '\0');
        stream->seekg(static_cast<std::streamoff>(offset));
        stream->read(piece.data(), static_cast<std::streamsize>(piece.size()));
        if (stream->gcount() != static_cast<std::streamsize>(piece.size()))
            return false;
        return sink.write(piece.data(), piece.size());
    };
    if (!chunked) {
        exchange.response.set_content_provider(size, kInstallerType, read);
        return;
    }
    // A chunked answer always carries the whole file.
    exchange.response.status = 200;
    exchange.response.set_chunked_content_provider(
        kInstallerType, [read, size](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= size) {
                sink.done();
                return true;
            }
            return read(offset, size - offset, sink);
        });
}

// POST /admin/downloads?path=&file=&chunked=&size=: registers a file, its content the body or, with size,
// that many generated bytes. Nothing is signed here: a replaced file keeps its old signature, which then no
// longer matches, until "caservice sign" signs it again.
void AdminAddDownload(Exchange& exchange)
{
    const std::string path = exchange.Param("path");
    const std::string file
        = SafeFileName(exchange.HasParam("file") ? exchange.Param("file") : platform::BaseName(path));
    if (path.empty() || path[0] != '/' || file.empty() || !platform::MakeDirs(exchange.context.FilesDir())) {
        exchange.response.status = 400;
        return;
    }
    const std::string target = platform::JoinPath(exchange.context.FilesDir(), file);
    bool ok = true;
    if (exchange.HasParam("size")) {
        const auto size = std::stoull("0" + exchange.Param("size"));
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        std::string block(kPiece, '\0');
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        for (unsigned long long done = 0; out && done < size; done += block.size())
            out.write(block.data(),
                static_cast<std::streamsize>(std::min<unsigned long long>(block.size(), size - done)));
        ok = static_cast<bool>(out);
    } else {
        ok = platform::ReplaceFileAtomically(target, exchange.body);
    }
    ok = ok && AddDownload(exchange.context, path, file, exchange.Param("chunked") == "1");
    exchange.response.status = ok ? 200 : 500;
}

// GET /admin/publisher: the publisher's public key in PEM.
void AdminPublisher(Exchange& exchange)
{
    PublisherKey publisher;
    if (!publisher.Open(PublisherDir(exchange.context.dataDir))) {
        exchange.response.status = 500;
        return;
    }
    exchange.response.status = 200;
    exchange.response.set_content(publisher.PublicPem(), "application/x-pem-file");
}

void Register(ServiceRouter& router)
{
    router.SetFallback(ServeFile);
    router.Admin("POST", "/admin/downloads", AdminAddDownload);
    router.Admin("GET", "/admin/publisher", AdminPublisher);
}

} // namespace

std::string SafeFileName(std::string_view name)
{
    std::size_t cut = name.find_last_of("/\\");
    std::string base(cut == std::string_view::npos ? name : name.substr(cut + 1));
    base.erase(std::remove(base.begin(), base.end(), '\0'), base.end());
    if (base == "." || base == "..")
        return {};
    return base;
}

EndpointModule DownloadModule()
{
    return { "downloads", CreateSchema, Seed, Register };
}

} // namespace caservice
